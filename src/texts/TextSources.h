#pragma once

/// The two tables' JSON as written in src/texts/, put in the program by the build (TextSources.cpp.in).
namespace text_sources {
extern const char* const kSpanish;
extern const char* const kEnglish;
}  // namespace text_sources
