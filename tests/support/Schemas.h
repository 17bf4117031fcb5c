#pragma once

#include <string>
#include <vector>

// Flat schema folders for the tests, laid out as the program expects its schemas folder ("<name>_v<version>.xsd"
// directly inside), built once per build folder from the official packages of the shared folder (see its
// README). Files are linked, not copied. Two packages that ship different files under one name cannot share a
// folder: that raises std::runtime_error. Safe to call from several test processes at once.
std::string PastaSchemas(const std::string& Nome, const std::vector<std::string>& Pacotes);

// The CT-e, CT-e OS and GTV-e layout 3.00 package.
std::string PastaSchemasCTe();

// The current MDF-e layout 3.00 package alone: some of its files bear the names of CT-e files with other content.
std::string PastaSchemasMDFe();

// The NF-e and NFC-e layout 4.00 package with the NF-e distribution package.
std::string PastaSchemasNFe();
