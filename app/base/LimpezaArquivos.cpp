/*
 * Holds one table of name patterns, from which PadroesLimpeza makes a variant's list by swapping a
 * single entry. LimparArquivos lists the folder anew for each pattern and deletes what it finds.
 */
#include "app/base/LimpezaArquivos.h"

#include <filesystem>

#include "app/base/ListasArquivos.h"
#include "platform/rtl/Arquivos.h"

namespace {

// "env-lot" without a hyphen in front (13, 14) also matches the names with one, which 22 names again.
constexpr const char* Padroes[] = {
    "*-cad.xml",      "*-cad-soap.xml",     "*-ped.xml",      "*-ped-cad.xml",     "*-ped-cad-soap.xml",
    "*-ped-rec.xml",  "*-ped-rec-soap.xml", "*-pro.xml",      "*-pro-rec.xml",     "*-pro-rec-soap.xml",
    "*-rec.xml",      "*-rec-soap.xml",     "*env-lot.xml",   "*env-lot-soap.xml", "*-sit.xml",
    "*-sit-soap.xml", "*-sta.xml",          "*-sta-soap.xml", "*-cteDFe.xml",      "*-eve.xml",
    "*-eve-soap.xml", "*-env-lot-soap.xml",
};
// Counted from zero: 18 is the nineteenth entry, "*-cteDFe.xml". A pattern added or removed before
// it shifts the entry, and this number has to follow.
constexpr size_t PosicaoDistribuicao = 18;  // the one pattern the variants differ in
constexpr const char* DistribuicaoNFe = "*-NFeDFe.xml";

}  // namespace

std::vector<std::string> PadroesLimpeza(TLimpezaArquivos Variante) {
    std::vector<std::string> padroes(std::begin(Padroes), std::end(Padroes));
    if (Variante == TLimpezaArquivos::Oculta) padroes[PosicaoDistribuicao] = DistribuicaoNFe;
    return padroes;
}

std::vector<std::string> LimparArquivos(const std::string& Pasta, TLimpezaArquivos Variante) {
    const std::string pasta = CaminhoComBarra(Pasta);
    std::vector<std::string> apagados;
    for (const std::string& padrao : PadroesLimpeza(Variante)) {
        // Listing again for each pattern keeps a name from being reported twice: "1-ped-rec.xml"
        // goes with "*-ped-rec.xml" and is no longer there when "*-rec.xml" is listed.
        for (const std::string& nome : ArquivosDaPasta(pasta, padrao, true)) {
            // With an error code the removal reports failure instead of raising, so one file in
            // use does not stop the rest.
            std::error_code erro;
            if (std::filesystem::remove(pasta + nome, erro)) apagados.push_back(nome);
        }
    }
    return apagados;
}
