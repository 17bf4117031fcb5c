// A request of "GERAR CTE" that got no answer is told by where it failed: before anything left the station (the
// certificate), in setting up the secure link, or at the authority itself; only the last calls for the outage's steps
// (a new CT-e in SVC contingency). The same reading serves the query of a standing send and a fresh send.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "RegistroGravadoFixture.h"
#include "TestCertificates.h"

namespace {

// The two roads: the service and SOAP action each asks of the state's authority.
struct TVia {
    const char* Nome;
    const char* Servico;
    const char* Acao;
    bool Marca;  // the query of a standing mark; else a fresh send
};

// One kind of failure: the window's settings and the authority's rules that make it on a road, and how the clerk's
// text begins for the record Numero (the fresh send signs first: a certificate that cannot be opened stops it there).
struct TCaso {
    const char* Caso;
    std::function<void(const TVia& Via)> Preparar;
    std::string (*Inicio)(const std::string& Numero, const TVia& Via);
    bool ForaDoAr;
};

class FalhasSefaz : public RegistroGravado {};

std::string AntesDoPedido(const std::string& Numero, const TVia&) {
    return "O pedido sobre o CT-e " + Numero + " não saiu desta estação: o certificado digital não pôde ser usado (";
}
std::string AntesDoPedidoOuAssinatura(const std::string& Numero, const TVia& Via) {
    return Via.Marca ? AntesDoPedido(Numero, Via) : "ASSINANDO DOCUMENTO : ";
}
std::string CanalSeguro(const std::string& Numero, const TVia&) {
    return "O pedido sobre o CT-e " + Numero +
           " não chegou à SEFAZ de MG, em homologação, porque a conexão segura (TLS) com ela não pôde ser "
           "estabelecida (";
}
std::string ForaDoAr(const std::string& Numero, const TVia&) {
    return "A SEFAZ de MG, em homologação, não pôde ser alcançada ou não respondeu sobre o CT-e " + Numero + " (";
}

// The query of a standing mark and a fresh send, each failing in every way below: the clerk's text tells the kind,
// names the state's authority and environment, and advises a new CT-e in SVC contingency only when the authority is
// out of reach. Nothing is recorded; the record stays as sent (its mark kept), but for a fresh send whose request
// never left this station (the certificate, the secure link), whose mark ends at once.
TEST_F(FalhasSefaz, FalhaDitaPeloTipo) {
    const TVia vias[] = {{"the query of a standing mark", "CTeConsultaProtocolo", "cteConsultaCT", true},
                         {"a fresh send", "CTeRecepcao", "cteRecepcaoLote", false}};
    TFakeAuthority expirado(TFakeAuthority::Opcoes{"server-expired.pem"});
    const TCaso casos[] = {
        {"certificate missing",
         [this](const TVia&) { ConfigurarJanela(J(), autoridade_, estacao_.Base() + "/token-ausente.pfx"); },
         AntesDoPedidoOuAssinatura, false},
        {"wrong password", [this](const TVia&) { J().edtSenha->setText("senha-errada"); }, AntesDoPedidoOuAssinatura,
         false},
        {"certificate expired",
         [this](const TVia&) { ConfigurarJanela(J(), autoridade_, CertificadoTeste("a1-expired.pfx")); }, AntesDoPedido,
         false},
        {"the server's certificate expired",
         [this, &expirado](const TVia&) { ConfigurarJanela(J(), expirado, CertificadoTeste("a1.pfx")); }, CanalSeguro,
         false},
        {"the server's certificate not trusted", [this](const TVia&) { J().edtArquivosCA->clear(); }, CanalSeguro,
         false},
        {"connection refused",
         [this](const TVia& Via) {
             TOpcoesServicosCTe opcoes;
             opcoes.Valores[std::string("CTe_MG_H/") + Via.Servico] = EnderecoInalcancavel;
             ApontarServicos(J(), autoridade_, opcoes);
         },
         ForaDoAr, true},
        {"no answer in time",
         [this](const TVia& Via) {
             J().seTimeOut->setValue(1500);
             autoridade_.DefinirRegras(nlohmann::json::array(
                 {{{"match", {{"action", Via.Acao}}}, {"fields", nlohmann::json::object()}, {"delay", 4}}}));
         },
         ForaDoAr, true},
        {"a server error",
         [this](const TVia& Via) {
             autoridade_.DefinirRegras(nlohmann::json::array({{{"match", {{"action", Via.Acao}}},
                                                               {"status", 503},
                                                               {"content_type", "text/plain"},
                                                               {"body", "Service Unavailable"}}}));
         },
         ForaDoAr, true},
    };
    for (const TVia& via : vias)
        for (const TCaso& c : casos) {
            SCOPED_TRACE(std::string(via.Nome) + ", " + c.Caso);
            NovoRegistro();
            const std::string chave = ChaveDoRegistro();
            if (via.Marca)
                Executar("INSERT INTO envio_cte (registro, chave, estacao, inicio, tpamb) VALUES (" +
                         Nota().FieldByName("INDEX").AsString() + ", '" + chave +
                         "', 'ana em fiscal-2', NOW() - INTERVAL 20 MINUTE, 2)");
            c.Preparar(via);
            const std::string inicio = c.Inicio(numero_, via);
            prompter_.EsperarMensagemIniciada(inicio);
            GerarNa(J());
            ASSERT_FALSE(prompter_.Registro.empty());
            const std::string texto = prompter_.Registro.back().substr(std::string("mensagem: ").size());
            EXPECT_TRUE(texto.starts_with(inicio)) << texto;
            EXPECT_EQ(texto.find("em contingência SVC") != std::string::npos, c.ForaDoAr) << texto;
            EXPECT_EQ(Coluna(numero_, "Enviada"), "");
            // A fresh send whose request never left ends its mark; every other failure leaves the record as sent.
            const bool naoSaiu = !via.Marca && !c.ForaDoAr;
            if (naoSaiu) {
                EXPECT_EQ(Marca(), "");
                if (!texto.starts_with("ASSINANDO"))
                    EXPECT_TRUE(
                        texto.ends_with(" Nada chegou à SEFAZ de MG, em homologação: o envio terminou, e o "
                                        "CT-e " +
                                        numero_ +
                                        " está liberado. Depois de corrigir, clique em GERAR CTE para "
                                        "enviá-lo."))
                        << texto;
            } else {
                EXPECT_NE(Marca(), "");
                EXPECT_NE(
                    texto.find("fica como enviado até que a SEFAZ de MG, em homologação, responda sobre a chave " +
                               chave),
                    std::string::npos)
                    << texto;
            }
            autoridade_.DefinirRegras(nlohmann::json::array());
            J().seTimeOut->setValue(30000);
            ConfigurarJanela(J(), autoridade_, CertificadoTeste("a1.pfx"));
        }
}

}  // namespace
