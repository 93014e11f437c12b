/*
 * Fills a button's click list from its data and runs it when a press ends. Configure checks each
 * entry as it reads it, then keeps the object as a reference and the component and method as
 * names. OnRelease decides whether the press counts and hands over to Click, which looks all three
 * up again.
 */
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
  const DataNode list = config.At("onClick");
  if (!list.IsArray()) config.Fail("onClick", "expected a list of {object, component, method}");
  for (const DataNode entry : list) {
    const DataNode object = entry.Find("object"), component = entry.Find("component"), method = entry.Find("method");
    if (!entry.IsObject() || !object.IsString() || !component.IsString() || !method.IsString())
      config.Fail("onClick", "expected {\"object\": path, \"component\": class, \"method\": name}");
    Call call;
    call.object = config.Resolver().FindObject(object.String());
    if (!call.object.IsSet()) config.Fail("onClick", "no object " + ShownValue(object));
    call.component = component.String();
    call.method = method.String();
    if (!ComponentRegistry::FindMethod(call.component, call.method))
      config.Fail("onClick", "no method " + call.component + "." + call.method);
    onClick.push_back(std::move(call));
  }
}

void Button::OnRelease() {
  // Copied before the flag is cleared, so a release ends the press even when the checks below turn
  // the click away.
  const bool wasPressed = pressed_;
  pressed_ = false;
  if (!wasPressed || !interactable) return;
  const Widget* widget = GetGameObject().GetComponent<Widget>();
  // Without a Widget there is no rectangle to test, so the release counts wherever it happens.
  if (widget && !widget->Contains(Input::PointerPosition())) return;
  Click();
}

void Button::Click() {
  for (const Call& call : onClick) {
    GameObject* target = call.object.Get();
    // An object that is gone skips its own entry; the later ones still run.
    if (!target) continue;
    Component* component = target->GetComponent(call.component);
    const ComponentRegistry::Method* method = ComponentRegistry::FindMethod(call.component, call.method);
    if (component && method) (*method)(*component);
  }
}

}  // namespace engine
