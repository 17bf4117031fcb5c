/*
 * Renames an issued CT-e's PDF after its number and copies its XML to a transfer folder, refusing
 * names that NomeArquivoSeguro would alter.
 */
#include "app/ArquivosCTeEmitido.h"

#include <filesystem>

#include "app/ListasArquivos.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace fs = std::filesystem;

namespace {

bool NomeSimples(const std::string& Nome) { return !Nome.empty() && NomeArquivoSeguro(Nome) == Nome; }

}  // namespace

void NomearPDFPeloNumero(const std::string& Pasta, const std::string& Chave, const std::string& Numero) {
    if (!NomeSimples(Chave) || !NomeSimples(Numero)) return;
    const std::string destino = ArquivoNaPasta(Pasta, Numero + ".PDF");
    // A PDF already named by this number is kept, because a rename may replace its target.
    if (fs::exists(destino)) return;
    // With an error code the rename does not throw, for instance when the source PDF is missing.
    std::error_code erro;
    fs::rename(ArquivoNaPasta(Pasta, Chave + "-cte.pdf"), destino, erro);
}

void CopiarXMLParaAverbacao(const std::string& Pasta, const std::string& Chave, const std::string& PastaDestino) {
    if (!NomeSimples(Chave)) throw EROZuException("Chave de acesso inválida para o nome do arquivo: '" + Chave + "'");
    if (CaminhoComBarra(PastaDestino).empty()) throw EROZuException("Pasta de transferência não informada");
    const std::string nome = Chave + "-cte.xml";
    std::error_code erro;
    // A copy already in the folder stays as it is.
    fs::copy_file(ArquivoNaPasta(Pasta, nome), ArquivoNaPasta(PastaDestino, nome), fs::copy_options::skip_existing,
                  erro);
}
