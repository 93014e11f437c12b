/*
 * Translates the client's connection state into a sentence and shows it. Update gathers the client
 * and the typed name each frame, Words builds the text from them alone, and the widget is written
 * only when the text differs. Configure supplies the text widget, without which Update does
 * nothing.
 */
#include "game/net/NetworkStatusLine.h"

#include "engine/scene/ComponentConfig.h"
#include "engine/ui/InputField.h"
#include "game/net/Client.h"
#include "game/net/NetworkUIManager.h"

namespace game {

void NetworkStatusLine::Configure(engine::ComponentConfig& config) { config.Field("statusText", statusText); }

std::string NetworkStatusLine::Words(const Client& client, const std::string& name) {
  const std::string server = client.ip + ":" + std::to_string(client.port);
  const std::string state = client.ConnectionState();
  // The states are matched as plain strings, so these literals must stay equal to what
  // ConnectionState returns; a state not listed here gives an empty line.
  if (state == "connecting") return "Connecting to " + server + "...";
  if (state == "connected") return "Connected to " + server + ", waiting for its welcome...";
  if (state == "welcomed") return name.empty() ? "Connected to " + server : "Connected as " + name;
  if (state == "connectFailed")
    return "Could not connect to " + server + (client.connectError.empty() ? "" : ": " + client.connectError);
  if (state == "receptionEnded") return "Connection to the server lost";
  return "";
}

void NetworkStatusLine::Update() {
  engine::Text* line = statusText.Get();
  const Client* client = Client::instance.Get();
  if (!line || !client) return;
  // The name stays empty when there is no UI manager or name field, and a welcomed client is then
  // described by its server address instead.
  std::string name;
  if (NetworkUIManager::instance)
    if (const engine::InputField* field = NetworkUIManager::instance->usernameField.Get()) name = field->text;
  std::string words = Words(*client, name);
  if (words != line->text) line->text = std::move(words);
}

}  // namespace game
