#pragma once

#include <string>

// Schema check of the messages the tests build, with libxml2 under the rules for outside XML (no network, no
// DTD, no entity substitution). Returns "" when Xml is valid against the schema file, else the errors, one a
// line. Esquema is a path below the shared schema folder ("PL_CTe_300a_NT2022.001/consStatServCTe_v3.00.xsd").
std::string ErrosDeEsquema(const std::string& Xml, const std::string& Esquema);
