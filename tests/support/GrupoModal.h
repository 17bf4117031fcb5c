#pragma once

#include <string>

// The group inside a document's infModal as a document of its own, declaring Namespace (the namespace its modal
// schema declares); empty when the text has no infModal.
std::string ConteudoModal(const std::string& Xml, const std::string& Namespace);
