#pragma once

#include <string>
#include <vector>

// Flat schema folders for the tests, laid out as the program expects its schemas folder ("<name>_v<version>.xsd"
// directly inside), built once per build folder from the official packages of the shared folder (see its
// README). Files are linked, not copied. A package is named alone (all its files) or as "package/file" (that file
// only). Two packages that ship different files under one name cannot share a folder, unless Preferido (a package
// of the list) ships that name too: its file is taken. Any other such clash raises std::runtime_error. Safe to
// call from several test processes at once.
std::string PastaSchemas(const std::string& Nome, const std::vector<std::string>& Pacotes,
                         const std::string& Preferido = "");

// The CT-e, CT-e OS and GTV-e layout 3.00 package.
std::string PastaSchemasCTe();

// The current MDF-e layout 3.00 package alone: some of its files bear the names of CT-e files with other content.
std::string PastaSchemasMDFe();

// The NF-e and NFC-e layout 4.00 package with the NF-e distribution package, the generic event package (whose
// basic types and signature schema are taken where the packages differ) and the detail schemas of the
// correction letter, the cancellation and the cancellation by substitution (e110110, e110111, e110112).
std::string PastaSchemasNFe();
