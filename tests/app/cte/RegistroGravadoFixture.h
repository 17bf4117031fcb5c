#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "EmissaoEnvioFixture.h"
#include "FakeAuthority.h"
#include "JanelaFiscalFixture.h"
#include "Schemas.h"
#include "ServicosCTeTeste.h"
#include "SmtpPeerFixture.h"
#include "TestCertificates.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/db/DataSet.h"

// The program started on its company with finance on, the fake authority over HTTPS and the local SMTP peer, and a
// second station with a window of its own on the same databases: the CT-e record's roads as the clerk takes them.

// An address nothing answers at: the connection is refused.
inline constexpr const char* EnderecoInalcancavel = "https://localhost:1/fora-do-ar";

// Another station: a data module and a main window of its own on the program's databases, as the program makes them
// (without its start-up), its editor on the record Numero.
class TEstacaoComJanela {
public:
    TEstacaoComJanela(Tfrmmodule& Primeira, const std::string& Numero) {
        modulo_.ConfigurarConexoes({Primeira.zconection_talvi.Parametros(), Primeira.zconection_talviemp.Parametros()});
        modulo_.zconection_talviemp.Conectar();
        modulo_.zconection_talvi.Conectar();
        janela_ = std::make_unique<Tfrmnota>(modulo_);
        janela_->usuario = "estacao-b";
        TDataSet& empresa = modulo_.DataSet("tblempresa");
        empresa.Open();
        EXPECT_TRUE(empresa.Locate("Codigo", {Primeira.DataSet("tblempresa").FieldByName("Codigo").Value()}));
        for (const char* nome : {"tbllancamento", "tblduplicli", "qtransp"}) modulo_.DataSet(nome).Open();
        TDataSet& nota = modulo_.DataSet("tblnota");
        nota.Open();
        EXPECT_TRUE(nota.Locate("NotaFiscal", {QString::fromStdString(Numero)}));
        janela_->PageControl->setCurrentIndex(1);
        janela_->show();
    }
    ~TEstacaoComJanela() {
        janela_.reset();
        modulo_.FecharConexao(TBancoEsquema::Empresa);
        modulo_.FecharConexao(TBancoEsquema::Empresas);
    }
    Tfrmnota& J() { return *janela_; }

private:
    Tfrmmodule modulo_;
    std::unique_ptr<Tfrmnota> janela_;
};

class RegistroGravado : public EmissaoEnvio {
protected:
    RegistroGravado() {
        GravarConfig(chave::xseg, "N");
        TIniEstacao(TArquivoEstacao::Tipo).Gravar(chave::FINANCEIRO, "NF");
    }
    void SetUp() override {
        if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
        Abrir();
        J().PageControl->setCurrentIndex(1);
    }

    // A record made through the editor (freight 45,50, "A VISTA"), saved unless Salvo is false, the settings pointed
    // at the authority and the mail peer.
    void NovoRegistro(bool Salvo = true) {
        if (Salvo)
            RegistroPeloEditor(numeroNFe_++);
        else
            NovoPeloEditor(numeroNFe_++);
        Configurar(autoridade_, smtp_, CertificadoTeste("a1.pfx"));
        RelogioNoPresente();
    }
    // "GERAR CTE" clicked with the mouse, Durante run while the window's loop waits for the tasks.
    void ClicarEmGerar(const std::function<void()>& Durante = {}) {
        ClicarComMouse(J().BitBtn8);
        while (J().ExecutorFiscal().Ocupado()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            if (Durante) Durante();
        }
    }
    // A freight typed into the first line's "Valor Frete" and confirmed with Enter, as the clerk does.
    void DigitarFrete(const std::string& Valor) {
        J().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&J()));
        DigitarNaCelula(J().dbgriditens, J().dbgriditens->model()->index(0, ColunaGrade("Valor Frete")), Valor);
    }
    // Typed into a box the clerk clicked into; the focus stays there.
    void DigitarNaCaixa(QLineEdit* Caixa, const std::string& Texto) {
        Caixa->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Caixa->window()));
        QTest::mouseClick(Caixa, Qt::LeftButton);
        ASSERT_TRUE(Caixa->hasFocus());
        Digitar(Caixa, Texto);
    }

    // The <Tag> of the last CT-e sent to the authority.
    std::string NoUltimoEnviado(const std::string& Tag) {
        std::string enviado;
        for (const auto& p : autoridade_.Requisicoes())
            if (p.Corpo.find("<enviCTe") != std::string::npos) enviado = p.Corpo;
        return TextoDaTagXml(enviado, Tag);
    }
    // The freight of the record's lines and its instalments' values and states, in order.
    std::string Linhas() {
        return Contar("SELECT GROUP_CONCAT(ValorUnit ORDER BY ITEM) FROM itensnota WHERE NumNota = '" + numero_ + "'");
    }
    std::string Parcelas() {
        return Contar(
            "SELECT GROUP_CONCAT(CONCAT(p.Valor, ' ', p.Quitado) ORDER BY p.Documento) FROM lancpag p JOIN notassai n "
            "ON p.Numnota = n.movimento WHERE n.NotaFiscal = '" +
            numero_ + "'");
    }

    // The window's settings pointed at Autoridade with the certificate Pfx (empty: none), as Configurar does for the
    // first station's; its services table has the production sections as well, each address its own, and Opcoes.
    void ConfigurarJanela(Tfrmnota& Janela, const TFakeAuthority& Autoridade, const std::string& Pfx,
                          const TOpcoesServicosCTe& Opcoes = {}) {
        ConfigurarCertificadoTeste(Janela, Pfx);
        ApontarServicos(Janela, Autoridade, Opcoes);
        Janela.ROZuCTe1().Configuracoes().Arquivos().SetPathSchemas(PastaSchemasCTe());
        ConfigurarEmailTeste(Janela, smtp_);
    }
    void ApontarServicos(Tfrmnota& Janela, const TFakeAuthority& Autoridade, const TOpcoesServicosCTe& Opcoes = {}) {
        cte::TConfiguracoesCTe& config = Janela.ROZuCTe1().Configuracoes();
        const std::string url = Autoridade.Url("");
        config.Arquivos().SetIniServicos(
            GravarServicosTeste(estacao_.Base() + "/servicos", "ServicosCTe.ini",
                                TextoServicosCTeTeste(url, Opcoes) + TextoServicosCTeTesteProducao(url)));
        // The addresses of this authority, also after another's.
        config.WebServices().LerParams();
        Janela.ROZuCTe1().CarregarIniServicos(false);
    }
    // "GERAR CTE" of Janela clicked, its tasks waited for.
    void GerarNa(Tfrmnota& Janela) {
        ClicarComMouse(Janela.BitBtn8);
        while (Janela.ExecutorFiscal().Ocupado()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    // A's "GERAR CTE" on the record, the station ended before the authority's answer reached it: the authority
    // authorizes the CT-e, and its reply is held back past the station's time-out, as for a station stopped while it
    // waited. What the clerk was told is not checked here.
    void EnvioInterrompido(TFakeAuthority& Autoridade) {
        Autoridade.DefinirRegras(nlohmann::json::array(
            {RegraDaAcao("cteRecepcaoLote", {{"sequencia", {104}}}),
             {{"match", {{"action", "cteRetRecepcao"}}}, {"fields", nlohmann::json::object()}, {"delay", 4}}}));
        J().seTimeOut->setValue(1500);
        prompter_.EsperarMensagemIniciada("");
        ClicarEmGerar();
        Autoridade.DefinirRegras(nlohmann::json::array());
        J().seTimeOut->setValue(30000);
    }
    // The record's mark of a send: its key, station, start and digest; empty when none.
    std::string Marca() {
        return Contar(
            "SELECT COALESCE((SELECT CONCAT_WS('|', chave, estacao, inicio, digest) FROM envio_cte WHERE "
            "registro = " +
            Nota().FieldByName("INDEX").AsString() + "), '')");
    }

    TFakeAuthority autoridade_;
    TPeerSmtp smtp_{{"--auth", "accept"}};
    int numeroNFe_ = 701;
};
