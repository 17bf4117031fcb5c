#include "app/base/ArquivosCTeEmitido.h"

#include <filesystem>

#include "app/base/ListasArquivos.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace fs = std::filesystem;

namespace {

bool NomeSimples(const std::string& Nome) { return !Nome.empty() && NomeArquivoSeguro(Nome) == Nome; }

}  // namespace

std::string NomearPDFPeloNumero(const std::string& Arquivo, const std::string& Pasta, const std::string& Numero) {
    if (Arquivo.empty() || !NomeSimples(Numero)) return Arquivo;
    const std::string destino = ArquivoNaPasta(Pasta, Numero + ".PDF");
    std::error_code erro;
    if (fs::exists(destino, erro)) return Arquivo;
    fs::rename(Arquivo, destino, erro);
    return erro ? Arquivo : destino;
}

void CopiarXMLParaAverbacao(const std::string& Pasta, const std::string& Chave, const std::string& PastaDestino,
                            const std::string& Sufixo) {
    if (!NomeSimples(Chave)) throw EROZuException("Chave de acesso inválida para o nome do arquivo: '" + Chave + "'");
    if (CaminhoComBarra(PastaDestino).empty()) throw EROZuException("Pasta de transferência não informada");
    const std::string nome = Chave + Sufixo;
    const std::string destino = ArquivoNaPasta(PastaDestino, nome);
    try {
        if (!ArquivoExiste(destino)) GravarArquivoAtomico(destino, LerArquivoBytes(ArquivoNaPasta(Pasta, nome)), false);
    } catch (const std::exception&) {
        // The copy is offered, not promised: the issue or reprint goes on without it.
    }
}
