/*
 * Joins the lines in memory, converts the whole text once and hands it to a single atomic write,
 * after checking the installation folder; it also names the months.
 */
#include "app/backoffice/comum/TextoRetaguarda.h"

#include <filesystem>
#include <stdexcept>

#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/Pastas.h"

namespace {

constexpr const char* Meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                 "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

}  // namespace

void ExigirPastaRetaguarda(const std::string& Nome) {
    const std::string pasta = PastaInstalacao();
    std::error_code erro;
    // With an error_code, a folder that cannot be examined counts as missing and raises this
    // EInOutError, not a filesystem_error.
    if (!std::filesystem::is_directory(pasta, erro))
        throw EInOutError("A pasta de instalação \"" + pasta + "\" não existe; o arquivo \"" + Nome +
                          "\" não foi gravado.");
}

std::string GravarTextoRetaguarda(const std::string& Nome, const std::vector<std::string>& Linhas) {
    ExigirPastaRetaguarda(Nome);
    const std::string pasta = PastaInstalacao();
    std::string texto;
    for (const std::string& linha : Linhas) texto += linha + "\r\n";
    const std::string caminho = pasta + "/" + Nome;
    GravarArquivoAtomico(caminho, Utf8ParaAnsi(texto), false);
    return caminho;
}

std::string NomeDoMes(int Mes) {
    // Months count from 1 and the table from 0: 4 gives Meses[3], "Abril", while 0 and 13 throw
    // before the table is read.
    if (Mes < 1 || Mes > 12) throw std::out_of_range("mês " + std::to_string(Mes));
    return Meses[Mes - 1];
}
