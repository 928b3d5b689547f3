// Array and object literals in attribute values. They are read as text; nothing in them is
// evaluated. A text that is no such literal comes back unchanged, and a new text stays in
// `allocator`.
#pragma once

#include <memory_resource>
#include <string_view>

namespace terrace::runtime {

/// `['btn', big]` gives `btn big`.
std::string_view parseArrayToSpaceSeparated(std::pmr::memory_resource* allocator,
                                            std::string_view text);

/// `{color: 'red', top: 0}` gives `color:red;top:0;`.
std::string_view parseObjectToCSS(std::pmr::memory_resource* allocator, std::string_view text);

}  // namespace terrace::runtime
