#pragma once

#include <filesystem>

#include "engine/core/engine.h"

// A run's settings for the start-up scene's server components: a JSON object whose members
// name component types and whose values are objects of field names and values, e.g.
// {"GameWebSocketBehav": {"m_IsDev": true, "t_ServerIP": "http://127.0.0.1:8080/login"}}.
// Messages never quote the file's values: it holds the login key.

// Reads and checks the file; throws std::runtime_error naming the file and the position.
engine::Json ReadServerConfig(const std::filesystem::path& file);

// Checks the shape; throws std::runtime_error.
void CheckServerConfig(const engine::Json& config);

// Sets the fields on every live component of each named type. A type with no live component
// gets one on a new object named after it, as its singleton access would make it. Throws
// engine::ContentError for an unknown type or field, or a value of the wrong kind.
void ApplyServerConfig(engine::Engine& engine, const engine::Json& config);
