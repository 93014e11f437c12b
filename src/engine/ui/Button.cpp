#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ShownValue.h"
#include "engine/ui/Widget.h"

namespace engine {

void Button::Configure(ComponentConfig& config) {
  config.Field("interactable", interactable);
  if (!config.Has("onClick")) return;
  const auto& list = config.At("onClick");
  if (!list.is_array()) config.Fail("onClick", "expected a list of {object, component, method}");
  for (const auto& entry : list) {
    if (!entry.is_object() || !entry.contains("object") || !entry.contains("component") || !entry.contains("method") ||
        !entry["object"].is_string() || !entry["component"].is_string() || !entry["method"].is_string())
      config.Fail("onClick", "expected {\"object\": path, \"component\": class, \"method\": name}");
    Call call;
    call.object = config.Resolver().FindObject(entry["object"].get<std::string>());
    if (!call.object.IsSet()) config.Fail("onClick", "no object " + ShownValue(entry["object"]));
    call.component = entry["component"].get<std::string>();
    call.method = entry["method"].get<std::string>();
    if (!ComponentRegistry::FindMethod(call.component, call.method))
      config.Fail("onClick", "no method " + call.component + "." + call.method);
    onClick.push_back(std::move(call));
  }
}

void Button::OnRelease() {
  const bool wasPressed = pressed_;
  pressed_ = false;
  if (!wasPressed || !interactable) return;
  const Widget* widget = GetGameObject().GetComponent<Widget>();
  if (widget && !widget->Contains(Input::PointerPosition())) return;
  Click();
}

void Button::Click() {
  for (const Call& call : onClick) {
    GameObject* target = call.object.Get();
    if (!target) continue;
    Component* component = target->GetComponent(call.component);
    const ComponentRegistry::Method* method = ComponentRegistry::FindMethod(call.component, call.method);
    if (component && method) (*method)(*component);
  }
}

}  // namespace engine
