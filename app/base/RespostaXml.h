#pragma once

#include <string>

// The file through which the windows show a reply XML: "temp.xml" beside the program, holding the reply as UTF-8
// with its declaration, overwritten on every reply. Returns the file's path; raises EInOutError when it cannot be
// written.
std::string GravarRespostaXml(const std::string& Texto);
