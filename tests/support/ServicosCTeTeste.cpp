#include "ServicosCTeTeste.h"

#include "platform/rtl/Arquivos.h"

namespace {

constexpr const char* Secoes[] = {"CTe_SP_H", "CTe_MG_H", "CTe_SVC-RS_H", "CTe_SVC-SP_H", "CTe_AN_H"};

struct TChave {
    const char* Servico;
    const char* Versao;  // "" for a key without version
};
constexpr TChave Chaves[] = {
    {"CTeStatusServico", "3.00"},
    {"CTeRecepcao", "3.00"},
    {"CTeRecepcaoSinc", "3.00"},
    {"CTeRecepcaoOS", "3.00"},
    {"CTeRecepcaoGTVe", "3.00"},
    {"CTeRetRecepcao", "3.00"},
    {"CTeConsultaProtocolo", "3.00"},
    {"CTeInutilizacao", "3.00"},
    {"RecepcaoEvento", "3.00"},
    {"RecepcaoEventoAN", "3.00"},
    {"CTeConsultaCadastro", "3.00"},
    {"CTeDistribuicaoDFe", "1.00"},
    {"URL-QRCode", ""},
    {"URL-ConsultaCTe", ""},
};

}  // namespace

std::string UrlServicoCTeTeste(const std::string& UrlBase, const std::string& Secao, const std::string& Servico) {
    return UrlBase + "/" + Secao + "/" + Servico;
}

std::string TextoServicosCTeTeste(const std::string& UrlBase, const TOpcoesServicosCTe& Opcoes) {
    std::string texto;
    for (const char* secao : Secoes) {
        texto += std::string("[") + secao + "]\r\n";
        for (const TChave& chave : Chaves) {
            const std::string nome = std::string(secao) + "/" + chave.Servico;
            if (Opcoes.Omitidas.count(nome)) continue;
            const auto valor = Opcoes.Valores.find(nome);
            texto +=
                std::string(chave.Servico) + (*chave.Versao ? std::string("_") + chave.Versao : "") + "=" +
                (valor != Opcoes.Valores.end() ? valor->second : UrlServicoCTeTeste(UrlBase, secao, chave.Servico)) +
                "\r\n";
        }
        texto += "\r\n";
    }
    for (const char* modelo : {"CTeOS", "GTVe"})
        for (const std::string secao : Secoes) {
            const std::string lugar = secao.substr(secao.find('_'));
            texto += "[" + std::string(modelo) + lugar + "]\r\nUsar=" + secao + "\r\n\r\n";
        }
    return texto;
}

std::string GravarServicosCTeTeste(const std::string& Pasta, const std::string& UrlBase,
                                   const TOpcoesServicosCTe& Opcoes) {
    const std::string arquivo = CaminhoComBarra(Pasta) + "ServicosCTe.ini";
    GravarArquivoAtomico(arquivo, TextoServicosCTeTeste(UrlBase, Opcoes));
    return arquivo;
}
