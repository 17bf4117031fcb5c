/*
 * Feeds the CT-e sections, keys and redirections to the table builder of ServicosTeste.h, which
 * returns them as INI text or writes that text to a file. The table of the "_H" sections takes the
 * redirections and the caller's options; the production table takes neither and has section names
 * of its own, so the two texts can be joined.
 */
#include "ServicosCTeTeste.h"

#include <utility>
#include <vector>

namespace {

// Each name needs a "_", where Redirecoes cuts it, and one closing environment letter, which the
// production table replaces.
const std::vector<std::string> Secoes = {"CTe_SP_H", "CTe_MG_H", "CTe_SVC-RS_H", "CTe_SVC-SP_H", "CTe_AN_H"};

const std::vector<TChaveServicoTeste> Chaves = {
    {"CTeStatusServico", {"3.00"}},
    {"CTeRecepcao", {"3.00"}},
    {"CTeRecepcaoSinc", {"3.00"}},
    {"CTeRecepcaoOS", {"3.00"}},
    {"CTeRecepcaoGTVe", {"3.00"}},
    {"CTeRetRecepcao", {"3.00"}},
    {"CTeConsultaProtocolo", {"3.00"}},
    {"CTeInutilizacao", {"3.00"}},
    {"RecepcaoEvento", {"3.00"}},
    {"RecepcaoEventoAN", {"3.00"}},
    {"CTeConsultaCadastro", {"3.00"}},
    {"CTeDistribuicaoDFe", {"1.00"}},
    {"URL-QRCode", {""}},
    {"URL-ConsultaCTe", {""}},
};

// Keeps each section's text from its first "_" on and puts the other model in front:
// "CTe_SVC-RS_H" gives "CTeOS_SVC-RS_H" and "GTVe_SVC-RS_H", both pointing back to it.
std::vector<std::pair<std::string, std::string>> Redirecoes() {
    std::vector<std::pair<std::string, std::string>> r;
    for (const char* modelo : {"CTeOS", "GTVe"})
        for (const std::string& secao : Secoes) r.emplace_back(modelo + secao.substr(secao.find('_')), secao);
    return r;
}

}  // namespace

std::string UrlServicoCTeTeste(const std::string& UrlBase, const std::string& Secao, const std::string& Servico) {
    return UrlServicoTeste(UrlBase, Secao, Servico);
}

std::string TextoServicosCTeTeste(const std::string& UrlBase, const TOpcoesServicosCTe& Opcoes) {
    return TextoServicosTeste(UrlBase, Secoes, Chaves, Redirecoes(), Opcoes);
}

std::string TextoServicosCTeTesteProducao(const std::string& UrlBase) {
    std::vector<std::string> producao;
    // Only the last letter changes: "CTe_SP_H" becomes "CTe_SP_P".
    for (const std::string& secao : Secoes) producao.push_back(secao.substr(0, secao.size() - 1) + "P");
    return TextoServicosTeste(UrlBase, producao, Chaves, {}, {});
}

std::string GravarServicosCTeTeste(const std::string& Pasta, const std::string& UrlBase,
                                   const TOpcoesServicosCTe& Opcoes) {
    return GravarServicosTeste(Pasta, "ServicosCTe.ini", TextoServicosCTeTeste(UrlBase, Opcoes));
}
