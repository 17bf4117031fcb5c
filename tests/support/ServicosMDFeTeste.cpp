/*
 * Feeds the MDF-e keys to the table builder of ServicosTeste.h, with one section that holds
 * addresses and two that only redirect to it. The text is returned or written to a file.
 */
#include "ServicosMDFeTeste.h"

#include <vector>

namespace {

const std::vector<TChaveServicoTeste> Chaves = {
    {"MDFeStatusServico", {"3.00", "1.00"}},
    {"MDFeRecepcao", {"3.00", "1.00"}},
    {"MDFeRecepcaoSinc", {"3.00"}},
    {"MDFeRetRecepcao", {"3.00", "1.00"}},
    {"MDFeConsultaProtocolo", {"3.00", "1.00"}},
    {"RecepcaoEvento", {"3.00", "1.00"}},
    {"MDFeConsNaoEnc", {"3.00", "1.00"}},
    {"MDFeDistDFeInt", {"1.00"}},
    {"URL-QRCode", {""}},
    {"URL-ConsultaMDFe", {""}},
};

}  // namespace

std::string UrlServicoMDFeTeste(const std::string& UrlBase, const std::string& Secao, const std::string& Servico) {
    return UrlServicoTeste(UrlBase, Secao, Servico);
}

// Options have to name MDFe_SVRS_H, as in "MDFe_SVRS_H/MDFeRecepcao": the redirecting sections
// list no keys, so an option under MDFe_SP_H matches nothing.
std::string TextoServicosMDFeTeste(const std::string& UrlBase, const TOpcoesServicosMDFe& Opcoes) {
    return TextoServicosTeste(UrlBase, {"MDFe_SVRS_H"}, Chaves,
                              {{"MDFe_SP_H", "MDFe_SVRS_H"}, {"MDFe_MG_H", "MDFe_SVRS_H"}}, Opcoes);
}

std::string GravarServicosMDFeTeste(const std::string& Pasta, const std::string& UrlBase,
                                    const TOpcoesServicosMDFe& Opcoes) {
    return GravarServicosTeste(Pasta, "ServicosMDFe.ini", TextoServicosMDFeTeste(UrlBase, Opcoes));
}
