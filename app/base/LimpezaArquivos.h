#pragma once

#include <string>
#include <vector>

// The cleanup of the company's CT-e or MDF-e folder: the request and reply files that the web services leave
// there are deleted, the documents themselves ("-cte.xml", "-mdfe.xml", "-procEventoCTe.xml",
// "-procEventoMDFe.xml", "-procInutCTe.xml", PDF) stay. Two variants with 22 name patterns each, the same but for
// one: the visible one (the settings tab's button) deletes the CT-e distribution replies "*-cteDFe.xml", the
// hidden one (run after a CT-e reprint, and the MDF-e desk's hidden button) the NF-e ones "*-NFeDFe.xml" instead.
enum class TLimpezaArquivos { Visivel, Oculta };

// The patterns of the variant, in the order they are processed.
std::vector<std::string> PadroesLimpeza(TLimpezaArquivos Variante);

// Deletes, pattern by pattern, every regular file of Pasta whose name matches (letter case ignored, hidden files
// included). A failed deletion is skipped, and a folder that is missing or cannot be read deletes nothing;
// nothing raises. Returns the names deleted, in the order deleted.
std::vector<std::string> LimparArquivos(const std::string& Pasta, TLimpezaArquivos Variante);

// The visible variant's closing message.
inline constexpr const char* MensagemLimpezaArquivos =
    "Arquivos *-rec.xml  *env-lot.xml  *-sit.xml *-sta.xml  *-cteDFe.xml eliminados.";
