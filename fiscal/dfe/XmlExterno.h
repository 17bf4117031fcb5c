#pragma once

#include <string>

// Checks a text received from outside (a packet of a reply, an imported file) as XML before any reader of ours
// looks at it. The rules: no document type declaration (so no entity can be declared, let alone expanded), no
// external entity or DTD loading, no network access, and libxml2's default limits on depth and text sizes.
// Throws EROZuException "<Origem>: <reason>" when the text carries a DTD or is not well-formed XML.
void VerificarXMLExterno(const std::string& XML, const std::string& Origem);
