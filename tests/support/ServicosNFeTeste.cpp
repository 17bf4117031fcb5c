/*
 * Feeds the NF-e and NFC-e sections and keys to the table builder of ServicosTeste.h, which gives
 * every section the full set of keys, and returns the text or writes it to a file. There are no
 * redirections here.
 */
#include "ServicosNFeTeste.h"

#include <vector>

namespace {

const std::vector<std::string> Secoes = {"NFe_SP_H", "NFe_MG_H",  "NFe_SVC-AN_H", "NFe_SVC-RS_H",
                                         "NFe_AN_H", "NFCe_SP_H", "NFCe_AM_H"};

// Has to stay above Chaves, which copies it: objects of one source file are initialized in the
// order they are written.
const std::vector<std::string> Layouts = {"4.00", "3.10"};

// An empty version gives a key without suffix, so URL-QRCode is listed twice in a section, as
// "URL-QRCode" and as "URL-QRCode_2.00".
const std::vector<TChaveServicoTeste> Chaves = {
    {"NfeStatusServico", Layouts}, {"NfeAutorizacao", Layouts},        {"NfeRetAutorizacao", Layouts},
    {"NfeRecepcao", Layouts},      {"NfeRetRecepcao", Layouts},        {"NfeConsultaProtocolo", Layouts},
    {"NfeInutilizacao", Layouts},  {"NfeCancelamento", Layouts},       {"NfeConsultaDest", Layouts},
    {"NfeDownloadNF", Layouts},    {"AdministrarCSCNFCe", Layouts},    {"RecepcaoEvento", {"1.00"}},
    {"EventoEPEC", {"1.00"}},      {"NfeConsultaCadastro", {"2.00"}},  {"NFeDistribuicaoDFe", {"1.01"}},
    {"URL-QRCode", {"", "2.00"}},  {"URL-ConsultaNFCe", {"", "2.00"}},
};

}  // namespace

std::string UrlServicoNFeTeste(const std::string& UrlBase, const std::string& Secao, const std::string& Servico) {
    return UrlServicoTeste(UrlBase, Secao, Servico);
}

std::string TextoServicosNFeTeste(const std::string& UrlBase, const TOpcoesServicosNFe& Opcoes) {
    return TextoServicosTeste(UrlBase, Secoes, Chaves, {}, Opcoes);
}

std::string GravarServicosNFeTeste(const std::string& Pasta, const std::string& UrlBase,
                                   const TOpcoesServicosNFe& Opcoes) {
    return GravarServicosTeste(Pasta, "ServicosNFe.ini", TextoServicosNFeTeste(UrlBase, Opcoes));
}
