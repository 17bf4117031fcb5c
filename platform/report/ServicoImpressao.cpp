/*
 * Holds the process's one print service in a single owned slot and works out the PDF name and path
 * a job proposes. RegistrarServicoImpressao has to fill the slot before ServicoImpressao is
 * called, which throws while it is empty.
 */
#include "platform/report/ServicoImpressao.h"

#include <string_view>

#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Built on the first call, so the slot exists however early the registration runs.
std::unique_ptr<TServicoImpressao>& Registrado() {
    static std::unique_ptr<TServicoImpressao> servico;
    return servico;
}

}  // namespace

std::unique_ptr<TServicoImpressao> RegistrarServicoImpressao(std::unique_ptr<TServicoImpressao> Servico) {
    std::swap(Registrado(), Servico);
    return Servico;
}

std::string SugestaoArquivoPDF(const TTrabalhoImpressao& Trabalho) {
    std::string nome;
    for (char c : Trabalho.NomeArquivo.empty() ? Trabalho.Nome : Trabalho.NomeArquivo) {
        // The cast keeps the bytes of accented UTF-8 letters, negative where char is signed, from
        // passing for control characters.
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < ' ')
            c = ' ';
        // A blank goes in after a non-blank alone: "a: b" gives "a b".
        if (c != ' ' || (!nome.empty() && nome.back() != ' ')) nome += c;
    }
    nome = Trim(nome);
    if (nome.empty()) nome = "documento";
    const std::string extensao = ".pdf";
    const bool temExtensao =
        nome.size() > extensao.size() && LowerCase(nome.substr(nome.size() - extensao.size())) == extensao;
    return temExtensao ? nome : nome + extensao;
}

std::string CaminhoSugeridoPDF(const TTrabalhoImpressao& Trabalho) {
    const std::string nome = SugestaoArquivoPDF(Trabalho);
    if (Trabalho.Pasta.empty()) return nome;
    return Trabalho.Pasta.back() == '/' ? Trabalho.Pasta + nome : Trabalho.Pasta + "/" + nome;
}

TServicoImpressao& ServicoImpressao() {
    if (!Registrado()) throw EROZuException("Nenhum serviço de impressão foi registrado");
    return *Registrado();
}
