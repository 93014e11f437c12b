/*
 * Holds the one edit count shared by the shape fields of all colliders.
 */
#include "engine/physics/ShapeField.h"

namespace engine::detail {
namespace {

std::uint64_t shapeEdits = 0;

}  // namespace

std::uint64_t ShapeEdits() { return shapeEdits; }

void NoteShapeEdit() { ++shapeEdits; }

}  // namespace engine::detail
