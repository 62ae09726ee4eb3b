#pragma once

// The five text columns of the hint and interface-text tables.
namespace language_columns {
inline constexpr const char* English = "English";
inline constexpr const char* SimpleChinese = "SimpleChinese";
inline constexpr const char* TraditionalChinese = "TraditionalChinese";
inline constexpr const char* Japanese = "Japanese";
inline constexpr const char* Korean = "Korean";
}  // namespace language_columns
