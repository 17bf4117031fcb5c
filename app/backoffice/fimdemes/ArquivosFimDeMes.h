#pragma once

#include <string>
#include <vector>

#include "app/base/SegundoPlano.h"

// The month-end copy of the company's documents for the accountant: the XML or PDF files of a period's CT-e and
// MDF-e, found in the company's CT-e and MDF-e folders (their names and the files' compared without regard to
// letter case), copied into the month folder <company>/<year>/<month>. Nothing is read or written outside the
// company's folder: the year and month are checked first, and keys and numbers that could name another place
// look for nothing. Reads no dataset and shows nothing, so it runs on any thread.

enum class TCapturaFimDeMes {
    Xml,  // <key>-cte.XML and <key>-mdfe.XML, copied under their own names
    Pdf,  // <number>.PDF, copied as "CTE-<name>" and "Mdfe-<name>"
};

struct TDocumentoFimDeMes {
    std::string Numero;  // CT-e or manifest number
    std::string Chave;   // access key
};

struct TPedidoFimDeMes {
    std::string Empresa;  // the company's folder (PastasEmpresa's Empresa)
    std::string Ano;      // the year box's text: four digits
    std::string Mes;      // the month box's text: a month's name in capitals, letter case ignored
    TCapturaFimDeMes Captura = TCapturaFimDeMes::Xml;
    std::vector<TDocumentoFimDeMes> Ctes, Manifestos;
};

struct TResultadoFimDeMes {
    std::string PastaMes;               // the month folder, ending in "/"
    std::vector<std::string> Listados;  // every file found, and those of the same names in sub-folders
    int Copiados = 0;
    std::vector<std::string> Falhas;  // "<file>: <reason>" for each copy that failed
};

// The month folders' names, "JANEIRO" to "DEZEMBRO".
const std::vector<std::string>& MesesFimDeMes();

// Why the boxes cannot name the month folder, naming the box ("O ano ..." or "O mês ..."); empty when they can.
std::string ConferirPastaMes(const std::string& Ano, const std::string& Mes);

// Makes the year folder and the twelve month folders that are missing (a folder differing only in letter case is
// used instead), then, for each CT-e and then each manifest, copies its file into the month folder, overwriting a
// copy there, and lists it with AddFilesToList. A copy that fails is counted and passed over. Raises
// EROZuException with ConferirPastaMes's text before touching anything when the boxes cannot name the folder.
TResultadoFimDeMes CopiarArquivosFimDeMes(const TPedidoFimDeMes& Pedido, const TPassoSegundoPlano& Passo);

// Appends Folder + the name of each file of Folder named Filter (letter case ignored) to Lista; with Recurse,
// then does the same in each sub-folder, in name order, without entering symbolic links.
void AddFilesToList(const std::string& Filter, const std::string& Folder, bool Recurse,
                    std::vector<std::string>& Lista);

// The closing line: the files copied and the copies that failed.
std::string TextoResultadoFimDeMes(const TResultadoFimDeMes& Resultado);
