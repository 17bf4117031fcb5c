// A send whose answer never came is asked about where its key was sent: the service its key names (the state's
// authority for the normal form, the SVC for its own), in the environment the send went to, whatever the window shows
// when "GERAR CTE" is clicked again; and a failure is told by its kind.

#include <filesystem>
#include <string>

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "RegistroGravadoFixture.h"
#include "TestCertificates.h"
#include "app/base/RadioGroup.h"
#include "fiscal/xml/ROZuChaveAcesso.h"

namespace {

// The fake authority's services table under each place: the state's authority of the company's keys, its SVC.
constexpr const char* SecaoMG = "CTe_MG_H";
constexpr const char* SecaoMGProducao = "CTe_MG_P";
constexpr const char* SecaoSVCSP = "CTe_SVC-SP_H";

class EnvioPelaChave : public RegistroGravado {
protected:
    // The situation queries of Chave the authority received at the addresses of the place Secao.
    int ConsultasEm(const std::string& Secao, const std::string& Chave) {
        int n = 0;
        for (const auto& p : autoridade_.Requisicoes())
            n += p.Caminho.find("/" + Secao + "/") != std::string::npos &&
                 p.Corpo.find("<consSitCTe") != std::string::npos && p.Corpo.find(Chave) != std::string::npos;
        return n;
    }
    // The emission form chosen in "Forma de Emissão" with the keyboard, as the clerk picks it.
    static void EscolherForma(Tfrmnota& Janela, TpcnTipoEmissao Forma) {
        QComboBox* lista = Janela.cbFormaEmissao;
        ASSERT_GT(lista->count(), Forma);
        while (lista->currentIndex() < Forma) QTest::keyClick(lista, Qt::Key_Down);
        while (lista->currentIndex() > Forma) QTest::keyClick(lista, Qt::Key_Up);
        ASSERT_EQ(lista->currentIndex(), Forma);
    }
    // The environment chosen on the settings tab with the space bar on its button.
    static void EscolherAmbiente(Tfrmnota& Janela, TpcnTipoAmbiente Ambiente) {
        const QList<QRadioButton*> botoes = Janela.rgTipoAmb->findChildren<QRadioButton*>();
        ASSERT_EQ(botoes.size(), 2);
        QTest::keyClick(botoes[Ambiente], Qt::Key_Space);
        ASSERT_EQ(Janela.rgTipoAmb->ItemIndex(), Ambiente);
    }
    // The record's mark: key, environment (tpamb, "" for none) and station; empty when none.
    std::string MarcaComAmbiente() {
        return Contar(
            "SELECT COALESCE((SELECT CONCAT_WS('|', chave, COALESCE(tpamb, ''), estacao) FROM envio_cte WHERE "
            "registro = " +
            Nota().FieldByName("INDEX").AsString() + "), '')");
    }
    // A mark another station left twenty minutes ago on the record, for the key Chave and the environment TpAmb
    // ("NULL": a mark written before the environment was kept).
    void MarcaAntiga(const std::string& Chave, const std::string& TpAmb) {
        Executar("INSERT INTO envio_cte (registro, chave, estacao, inicio, tpamb) VALUES (" +
                 Nota().FieldByName("INDEX").AsString() + ", '" + Chave + "', 'ana em fiscal-2', NOW() - INTERVAL 20 " +
                 "MINUTE, " + TpAmb + ")");
    }
    // A rule of the fake authority: the situation query at the place Secao answered "not received" (217).
    static nlohmann::json NaoRecebidaEm(const std::string& Secao) {
        return {{"match", {{"path", "/" + Secao + "/"}, {"action", "cteConsultaCT"}}}, {"fields", {{"cStat", 217}}}};
    }
};

// CT-e 1 is sent in the normal form and its answer never arrives; the authority had authorized it. Its state's
// addresses then cannot be reached, and the clerk leaves the form on SVC-SP (to issue the service as a new CT-e in
// contingency) and clicks "GERAR CTE" on CT-e 1, whose SVC answers, as an SVC does, that it never received that key.
// The query goes to the state's authority, in the send's environment: the clerk is told that it could not be reached,
// naming it, the record stays as sent, nothing is asked of the SVC, nothing signed under another key. Once the state's
// authority answers, the authorization is recorded from its answer.
TEST_F(EnvioPelaChave, ChaveNormalConsultadaNaSEFAZDoEstadoComAFormaEmSVC) {
    NovoRegistro();
    const std::string chave = ChaveDoRegistro();
    EnvioInterrompido(autoridade_);
    const std::string marca = MarcaComAmbiente();
    ASSERT_TRUE(marca.starts_with(chave + "|2|")) << marca;

    TOpcoesServicosCTe foraDoAr;
    foraDoAr.Valores[std::string(SecaoMG) + "/CTeConsultaProtocolo"] = EnderecoInalcancavel;
    ApontarServicos(J(), autoridade_, foraDoAr);
    EscolherForma(J(), teSVCSP);
    prompter_.EsperarMensagemIniciada(
        "A SEFAZ de MG, em homologação, não pôde ser alcançada ou não respondeu sobre o "
        "CT-e " +
        numero_);
    GerarNa(J());
    EXPECT_NE(prompter_.Registro.back().find("fica como enviado até que a SEFAZ de MG, em homologação, responda "
                                             "sobre a chave " +
                                             chave),
              std::string::npos)
        << prompter_.Registro.back();
    EXPECT_NE(prompter_.Registro.back().find("em contingência SVC"), std::string::npos);
    EXPECT_EQ(ConsultasEm(SecaoSVCSP, chave), 0);
    EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 1);
    EXPECT_EQ(MarcaComAmbiente(), marca);
    EXPECT_EQ(Coluna(numero_, "Enviada"), "");

    ApontarServicos(J(), autoridade_);
    prompter_.EsperarMensagemIniciada("O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo ");
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    GerarNa(J());
    EXPECT_EQ(ConsultasEm(SecaoSVCSP, chave), 0);
    EXPECT_GE(ConsultasEm(SecaoMG, chave), 1);
    EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 1);
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_EQ(Coluna(numero_, "Chave_acesso"), chave);
    EXPECT_EQ(MarcaComAmbiente(), "");
}

// The reverse: CT-e 1 is sent in SVC-SP contingency and its answer never arrives; SVC-SP authorized it, and the
// state's authority has not received it yet. With the form put back to normal, "GERAR CTE" asks SVC-SP about the key
// (tpEmis 8) and records the authorization, nothing sent again; the state's "not received" is never asked.
TEST_F(EnvioPelaChave, ChaveSVCConsultadaNaSVCComAFormaNormal) {
    NovoRegistro();
    EscolherForma(J(), teSVCSP);
    prompter_.EsperarConfirmacao("CTE TRANSMITIDA EM CONTINGENCIA SVC CONFIRMAR OPERAÇÃO?", true);
    EnvioInterrompido(autoridade_);
    const std::string chave = MarcaComAmbiente().substr(0, 44);
    ASSERT_EQ(chave.substr(34, 1), "8");
    ASSERT_EQ(Pedidos(autoridade_, "enviCTe", chave), 1);

    EscolherForma(J(), teNormal);
    autoridade_.DefinirRegras(nlohmann::json::array({NaoRecebidaEm(SecaoMG)}));
    prompter_.EsperarMensagemIniciada("O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo ");
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    GerarNa(J());
    EXPECT_GE(ConsultasEm(SecaoSVCSP, chave), 1);
    EXPECT_EQ(ConsultasEm(SecaoMG, chave), 0);
    EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 1);
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_EQ(Coluna(numero_, "Chave_acesso"), chave);
    EXPECT_EQ(MarcaComAmbiente(), "");
}

// An SVC that no longer serves its states answers so (114), and what it authorized is then the state's authority's:
// the query of an SVC key goes there, and its "not received" frees the record. The send is offered naming the form and
// the environment it takes from the window.
TEST_F(EnvioPelaChave, SVCEncerradaPassaASEFAZDoEstado) {
    NovoRegistro();
    const std::string chave = ChaveDoRegistro();
    const std::string chaveSVC = chave.substr(0, 34) + "8" + chave.substr(35, 8);
    int digito = 0;
    ASSERT_TRUE(DigitoChaveAcesso(digito, chaveSVC));
    MarcaAntiga(chaveSVC + std::to_string(digito), "2");
    const std::string chaveMarca = chaveSVC + std::to_string(digito);
    autoridade_.DefinirRegras(nlohmann::json::array(
        {{{"match", {{"path", std::string("/") + SecaoSVCSP + "/"}, {"action", "cteConsultaCT"}}},
          {"fields", {{"cStat", 114}, {"xMotivo", "Rejeição: SVC-SP desabilitada pela SEFAZ de Origem"}}}}}));
    prompter_.EsperarConfirmacao(
        "A SEFAZ de MG, em homologação, não recebeu o CT-e " + numero_ + " (chave " + chaveMarca +
            "): o envio dele terminou sem chegar a ela, e o registro está liberado para ser alterado. Se o serviço "
            "dele já foi emitido em outro CT-e, não envie este por aquele serviço. Enviar agora o CT-e " +
            numero_ + " como está gravado, com o valor total de R$ 45,50, na forma de emissão normal, em homologação?",
        false);
    GerarNa(J());
    EXPECT_EQ(ConsultasEm(SecaoSVCSP, chaveMarca), 1);
    EXPECT_EQ(ConsultasEm(SecaoMG, chaveMarca), 1);
    EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 0);
    EXPECT_EQ(MarcaComAmbiente(), "");
}

// A mark of a send to production, the settings tab since switched to homologation: the key is asked of the
// production addresses, whatever the tab shows. Production never received it: the record is freed, and the send is
// not offered while the window's environment is not the mark's.
TEST_F(EnvioPelaChave, AmbienteDaMarcaNaoODaAba) {
    NovoRegistro();
    const std::string chave = ChaveDoRegistro();
    MarcaAntiga(chave, "1");
    ApontarServicos(J(), autoridade_);
    EscolherAmbiente(J(), taHomologacao);
    prompter_.EsperarMensagem(
        "A SEFAZ de MG, em produção, não recebeu o CT-e " + numero_ + " (chave " + chave +
        "): o envio dele terminou sem chegar a ela, e o registro está liberado para ser alterado. Se o serviço dele já "
        "foi emitido em outro CT-e, não envie este por aquele serviço. Nada foi enviado: aquele envio foi para o "
        "ambiente de produção, e as configurações desta janela estão em homologação. Confira o ambiente nas "
        "configurações e clique em GERAR CTE para enviá-lo.");
    GerarNa(J());
    EXPECT_EQ(ConsultasEm(SecaoMGProducao, chave), 1);
    EXPECT_EQ(ConsultasEm(SecaoMG, chave), 0);
    EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 0);
    EXPECT_EQ(MarcaComAmbiente(), "");
    EXPECT_EQ(Coluna(numero_, "Enviada"), "");
}

// A mark written before the environment was kept: "GERAR CTE" takes it from the document of that send this station
// keeps, the settings tab on production; with no such file, it names both environments and asks and sends nothing.
TEST_F(EnvioPelaChave, MarcaAntigaTomaOAmbienteDoArquivoGuardado) {
    for (const bool comArquivo : {true, false}) {
        SCOPED_TRACE(comArquivo ? "with the kept file" : "without it");
        NovoRegistro();
        const std::string chave = ChaveDoRegistro();
        EnvioInterrompido(autoridade_);
        Executar("UPDATE envio_cte SET tpamb = NULL");
        const std::string marca = MarcaComAmbiente();
        ASSERT_EQ(marca.substr(0, 46), chave + "||");
        if (!comArquivo) ASSERT_TRUE(std::filesystem::remove(ArquivoProcessado()));
        ApontarServicos(J(), autoridade_);
        EscolherAmbiente(J(), taProducao);
        if (comArquivo) {
            prompter_.EsperarMensagemIniciada("O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo ");
            prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        } else {
            prompter_.EsperarMensagem(
                "O CT-e " + numero_ + " está marcado como enviado à SEFAZ de MG com a chave " + chave +
                " por esta estação desde " + Contar("SELECT DATE_FORMAT(inicio, '%d/%m/%Y %H:%i') FROM envio_cte") +
                ", e a marca não diz se esse envio foi ao ambiente de produção ou ao de homologação: esta estação "
                "não guarda o arquivo " +
                chave + "-cte.xml dele. Nada foi consultado nem enviado. Traga da estação que o enviou o arquivo " +
                chave + "-cte.xml para a pasta " + PastaCTe().substr(0, PastaCTe().size() - 1) +
                " e clique em GERAR CTE de novo: a SEFAZ é consultada no ambiente desse arquivo, e nada é enviado "
                "nesse clique.");
        }
        GerarNa(J());
        EXPECT_EQ(ConsultasEm(SecaoMGProducao, chave), 0);
        EXPECT_EQ(ConsultasEm(SecaoMG, chave) > 0, comArquivo);
        EXPECT_EQ(Pedidos(autoridade_, "enviCTe", chave), 1);
        EXPECT_EQ(Coluna(numero_, "Enviada"), comArquivo ? "1" : "");
        EXPECT_EQ(Coluna(numero_, "tpamb"), comArquivo ? "2" : "");  // the kept file's, not the tab's
        EXPECT_EQ(MarcaComAmbiente(), comArquivo ? "" : marca);
        EscolherAmbiente(J(), taHomologacao);
    }
}

// Station A's send is interrupted; station B, on SVC-SP and with its settings tab on production, clicks "GERAR CTE"
// twenty minutes later: B asks the state's authority in homologation, where A sent it, and records the authorization.
TEST_F(EnvioPelaChave, OutraEstacaoConsultaOndeAChaveFoi) {
    NovoRegistro();
    const std::string chave = ChaveDoRegistro();
    EnvioInterrompido(autoridade_);
    Executar("UPDATE envio_cte SET inicio = inicio - INTERVAL 20 MINUTE");
    TEstacaoComJanela b(J().Modulo(), numero_);
    ConfigurarJanela(b.J(), autoridade_, CertificadoTeste("a1.pfx"));
    // B's window makes no lists of its own: its component on SVC-SP as its last issue in contingency left it.
    b.J().ROZuCTe1().Configuracoes().Geral().FormaEmissao = teSVCSP;
    EscolherAmbiente(b.J(), taProducao);
    prompter_.EsperarMensagemIniciada("O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo ");
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    GerarNa(b.J());
    EXPECT_GE(ConsultasEm(SecaoMG, chave), 1);
    EXPECT_EQ(ConsultasEm(SecaoSVCSP, chave) + ConsultasEm("CTe_SVC-SP_P", chave), 0);
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_EQ(Coluna(numero_, "tpamb"), "2");  // where A sent it, not B's tab
    EXPECT_EQ(MarcaComAmbiente(), "");
}

}  // namespace
