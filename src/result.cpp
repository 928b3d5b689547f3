#include <terrace/result.hpp>

namespace terrace {

std::string_view errorName(Error error) noexcept {
  switch (error) {
    case Error::OutOfMemory: return "OutOfMemory";
    case Error::NestingTooDeep: return "NestingTooDeep";
    case Error::MissingIterator: return "MissingIterator";
    case Error::MissingCollection: return "MissingCollection";
    case Error::MissingMixinName: return "MissingMixinName";
    case Error::MissingBlockName: return "MissingBlockName";
    case Error::ParseError: return "ParseError";
    case Error::TemplateNotFound: return "TemplateNotFound";
    case Error::FileNotFound: return "FileNotFound";
    case Error::AccessDenied: return "AccessDenied";
    case Error::NotDir: return "NotDir";
    case Error::NameTooLong: return "NameTooLong";
    case Error::SymLinkLoop: return "SymLinkLoop";
    case Error::Unexpected: break;
  }
  return "Unexpected";
}

}  // namespace terrace
