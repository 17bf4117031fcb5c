// The voiding of numbers: "Inutilizar CTE" of a number a send left pending, of a range of saved, pending and
// authorized records, and of records that change while the request is at the authority; the voided numbers kept
// (never sent again, whatever the boxes say, their pending keys kept apart); and whose CT-e a record is.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QCoreApplication>
#include <QSpinBox>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "EnvioPelaChaveFixture.h"
#include "ServicosFiscaisFixture.h"
#include "TestCertificates.h"
#include "app/mdfe/JanelasMdfe.h"

namespace {

// A number a send left pending is freed only by the authority. "Inutilizar CTE" of it, in the environment of that
// send, names the record and its SVC key first, warning that a number the SVC authorized must not be voided; the
// state's authority voiding it (102) records the CT-e "Inutilizada" and ends the mark; refusing it as a number in use
// (241), the key is asked about again, here found authorized by the state's authority once SVC-SP stopped serving. A
// mark of the other environment refuses the click, nothing sent; an authorized record of the range is named in the
// question.
TEST_F(EnvioPelaChave, InutilizacaoDoNumeroPendente) {
    const std::string inutilizado = "A SEFAZ de MG, em homologação, inutilizou os números ";
    const struct {
        const char* Caso;
        const char* Ambiente;  // the mark's tpamb; nullptr: the record is authorized, no mark
        nlohmann::json Regras;
        bool Confirma;
    } casos[] = {
        {"voided", "2", nlohmann::json::array(), true},
        {"refused as in use", "2",
         nlohmann::json::array(
             {RegraDaAcao("cteInutilizacaoCT",
                          {{"cStat", 241}, {"xMotivo", "Rejeição: Um número da faixa já foi utilizado"}}),
              {{"match", {{"path", std::string("/") + SecaoSVCSP + "/"}, {"action", "cteConsultaCT"}}},
               {"fields", {{"cStat", 114}, {"xMotivo", "Rejeição: SVC-SP desabilitada pela SEFAZ de Origem"}}}},
              {{"match", {{"path", std::string("/") + SecaoMG + "/"}, {"action", "cteConsultaCT"}}},
               {"fields", {{"protocolo", {{"cStat", 100}}}}}}}),
         true},
        {"the mark in production", "1", nlohmann::json::array(), false},
        {"an authorized record", nullptr,
         nlohmann::json::array({RegraDaAcao(
             "cteInutilizacaoCT", {{"cStat", 241}, {"xMotivo", "Rejeição: Um número da faixa já foi utilizado"}})}),
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        NovoRegistro();
        // The settings applied, as the window applies them before its services are used.
        J().AplicarConfiguracao();
        ApontarServicos(J(), autoridade_);
        const std::string chave = ChaveSVC(ChaveDoRegistro());
        if (c.Ambiente)
            MarcaAntiga(chave, c.Ambiente);
        else
            Executar("UPDATE notassai SET Enviada = 1, Chave_acesso = '" + chave +
                     "', Protocolo = '135300000000077' WHERE `INDEX` = " + Nota().FieldByName("INDEX").AsString());
        const std::string marca = MarcaComAmbiente();
        autoridade_.DefinirRegras(c.Regras);
        const int inutilizacoes = Pedidos(autoridade_, "inutCTe");
        const std::string aviso = AvisoDoPendente(numero_, chave);
        InutilizarNumero([&] {
            if (std::string(c.Caso) == "the mark in production") {
                prompter_.EsperarMensagem("O CT-e " + numero_ +
                                          " está marcado como enviado à SVC-SP, em produção, com "
                                          "a chave " +
                                          chave +
                                          ", e as configurações desta janela estão em homologação: nada foi enviado. "
                                          "O número só é liberado inutilizado no ambiente daquele envio: escolha "
                                          "produção nas configurações e clique em Inutilizar CTE de novo.");
                return;
            }
            if (!c.Ambiente) {
                prompter_.EsperarConfirmacao(
                    PerguntaInutilizar("O CT-e " + numero_ + " está autorizado com a chave " + chave +
                                       " (protocolo 135300000000077): um número autorizado não pode ser inutilizado, e "
                                       "a SEFAZ recusa o pedido. "),
                    true);
                prompter_.EsperarErro("Inutilizar CTE: Rejeição: Um número da faixa já foi utilizado");
                return;
            }
            prompter_.EsperarConfirmacao(PerguntaInutilizar(aviso), true);
            if (c.Regras.empty()) {
                prompter_.EsperarMensagemIniciada(inutilizado);
                return;
            }
            prompter_.EsperarMensagem(
                "A SEFAZ de MG, em homologação, recusou a inutilização (241 - Rejeição: Um número da faixa já foi "
                "utilizado): o número está em uso lá, e o CT-e " +
                numero_ + " continua como enviado com a chave " + chave +
                ". Essa chave é consultada de novo agora, e nada é enviado.");
            prompter_.EsperarMensagemIniciada("A SEFAZ autorizou o CT-e " + numero_ + " com a chave " + chave +
                                              " e o protocolo ");
        });
        EXPECT_EQ(Pedidos(autoridade_, "inutCTe") - inutilizacoes, c.Confirma ? 1 : 0);
        EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 0);
        if (std::string(c.Caso) == "voided") {
            EXPECT_TRUE(prompter_.Registro.back().starts_with("mensagem: " + inutilizado + numero_ + " a " + numero_ +
                                                              " da série 1 (102 - Inutilização de número homologado, "
                                                              "protocolo "))
                << prompter_.Registro.back();
            EXPECT_TRUE(prompter_.Registro.back().ends_with(
                "). O CT-e " + numero_ +
                " foi marcado como inutilizado (caixa \"Inutilizada\") e deixou de estar como enviado. " +
                ChaveMantida(numero_, chave) + FinanceiroExcluido(numero_)))
                << prompter_.Registro.back();
            EXPECT_EQ(Coluna(numero_, "Inutilizada"), "1");
            EXPECT_EQ(Coluna(numero_, "Chave_acesso"), "");
            EXPECT_EQ(ChavesGuardadas(numero_), chave);
            EXPECT_EQ(MarcaComAmbiente(), "");
            EXPECT_EQ(Coluna(numero_, "Enviada"), "");
        } else if (std::string(c.Caso) == "refused as in use") {
            EXPECT_EQ(ConsultasEm(SecaoSVCSP, chave), 1);
            EXPECT_EQ(ConsultasEm(SecaoMG, chave), 1);
            EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
            EXPECT_EQ(Coluna(numero_, "Chave_acesso"), chave);
            EXPECT_NE(Coluna(numero_, "Inutilizada"), "1");
            EXPECT_EQ(MarcaComAmbiente(), "");
        } else {
            EXPECT_EQ(MarcaComAmbiente(), marca);
            EXPECT_NE(Coluna(numero_, "Inutilizada"), "1");
        }
        autoridade_.DefinirRegras(nlohmann::json::array());
    }
}

// While the clerk reads the question of "Inutilizar CTE", another station records the authority's authorization of the
// pending key and ends its mark: decided again from what the server holds after the answer, nothing is sent and the
// clerk is told why; the record keeps the authorization.
TEST_F(EnvioPelaChave, InutilizacaoDecididaDeNovoAposAResposta) {
    NovoRegistro();
    J().AplicarConfiguracao();
    ApontarServicos(J(), autoridade_);
    const std::string chave = ChaveSVC(ChaveDoRegistro());
    MarcaAntiga(chave, "2");
    const std::string registro = Nota().FieldByName("INDEX").AsString();
    InutilizarNumero([&] {
        prompter_.EsperarConfirmacao(PerguntaInutilizar(AvisoDoPendente(numero_, chave)), true);
        prompter_.AoMostrar([&] {
            Executar("UPDATE notassai SET Enviada = 1, Chave_acesso = '" + chave +
                     "', Protocolo = '135300000000078' WHERE `INDEX` = " + registro);
            Executar("DELETE FROM envio_cte WHERE registro = " + registro);
        });
        prompter_.EsperarMensagem("Os CT-e dos números " + numero_ + " a " + numero_ +
                                  " da série 1 mudaram no servidor enquanto a pergunta estava aberta: nada foi "
                                  "enviado. Clique em Inutilizar CTE de novo.");
    });
    EXPECT_EQ(Pedidos(autoridade_, "inutCTe"), 0);
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_NE(Coluna(numero_, "Inutilizada"), "1");
}

// CT-e 1 is sent in SVC-SP contingency and its answer is lost; SVC-SP has since stopped serving (114) and the state's
// authority has not received the key yet (217). "Inutilizar CTE" of number 1 gets 102: the record is marked
// "Inutilizada", and the SVC key is kept apart from its own. "GERAR CTE" then sends nothing and names the voiding and
// the key kept, nothing sent and nothing asked; the clerk unticks "Inutilizada" alone and saves, and "GERAR CTE" still
// sends nothing, the number being voided, and leaves the SVC key as it was. Once the state's authority holds SVC-SP's
// authorization of that key, REIMPRIMIR of the document that send kept records it into the record: no second key was
// ever sent.
TEST_F(EnvioPelaChave, NumeroInutilizadoGuardaAChaveSVC) {
    std::string chave;
    ASSERT_NO_FATAL_FAILURE(EnviadoNaSVCSemResposta(chave));
    EscolherForma(J(), teNormal);
    const nlohmann::json svcEncerrada = {
        {"match", {{"path", std::string("/") + SecaoSVCSP + "/"}, {"action", "cteConsultaCT"}}},
        {"fields", {{"cStat", 114}, {"xMotivo", "Rejeição: SVC-SP desabilitada pela SEFAZ de Origem"}}}};
    autoridade_.DefinirRegras(nlohmann::json::array({svcEncerrada, NaoRecebidaEm(SecaoMG)}));
    prompter_.EsperarMensagemIniciada("A SVC-SP, em homologação, respondeu sobre a chave " + chave);
    GerarNa(J());
    ASSERT_EQ(MarcaComAmbiente().substr(0, 44), chave);

    autoridade_.DefinirRegras(nlohmann::json::array());
    J().AplicarConfiguracao();
    ApontarServicos(J(), autoridade_);
    InutilizarNumero([&] {
        prompter_.EsperarConfirmacao(PerguntaInutilizar(AvisoDoPendente(numero_, chave)), true);
        prompter_.EsperarMensagemIniciada("A SEFAZ de MG, em homologação, inutilizou os números " + numero_ + " a " +
                                          numero_ + " da série 1 (102 - ");
    });
    EXPECT_TRUE(prompter_.Registro.back().ends_with(ChaveMantida(numero_, chave) + FinanceiroExcluido(numero_)))
        << prompter_.Registro.back();
    EXPECT_EQ(Coluna(numero_, "Inutilizada"), "1");
    EXPECT_EQ(Coluna(numero_, "Chave_acesso"), "");
    EXPECT_EQ(ChavesGuardadas(numero_), chave);
    EXPECT_EQ(Coluna(numero_, "Enviada"), "");
    EXPECT_EQ(MarcaComAmbiente(), "");

    const std::string inutilizacao = InutilizacaoGravada(numero_, numero_);
    const size_t pedidos = autoridade_.Requisicoes().size();
    for (const bool marcada : {true, false}) {
        SCOPED_TRACE(marcada ? "the box ticked" : "the box unticked by the clerk");
        if (!marcada) {
            ASSERT_TRUE(J().DBCheckBox3->isChecked());
            J().PageControl->setCurrentIndex(1);
            ClicarComMouse(J().DBCheckBox3);
            prompter_.EsperarMensagem(AvisoInutilizado(numero_, inutilizacao, false));
            ClicarComMouse(J().BitBtn12);
            ASSERT_EQ(Coluna(numero_, "Inutilizada"), "0");
        }
        prompter_.EsperarErro(RecusaInutilizado(numero_, inutilizacao, marcada, chave));
        GerarNa(J());
        EXPECT_EQ(autoridade_.Requisicoes().size(), pedidos);
        EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 1);
        EXPECT_EQ(Coluna(numero_, "Chave_acesso"), "");
        EXPECT_EQ(ChavesGuardadas(numero_), chave);
    }

    // The state's authority now holds what SVC-SP authorized: the kept document, reprinted, records it.
    autoridade_.DefinirRegras(nlohmann::json::array({svcEncerrada}));
    prompter_.EsperarArquivo("Selecione a CTE", PastaCTe() + chave + "-cte.xml");
    prompter_.EsperarConfirmacao("DESEJA REENVIAR XML PARA AVERBACAO?", false);
    ClicarComMouse(J().BitBtn14);
    while (J().ExecutorFiscal().Ocupado()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_GE(ConsultasEm(SecaoMG, chave), 2);
    EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 1);
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_EQ(Coluna(numero_, "Chave_acesso"), chave);
    EXPECT_EQ(Coluna(numero_, "Inutilizada"), "0");
    EXPECT_NE(Coluna(numero_, "Protocolo"), "");
    autoridade_.DefinirRegras(nlohmann::json::array());
}

// A saved CT-e and a pending one (its send to SVC-SP unanswered) have their numbers voided (102). "Enviada" ticked and
// GRAVAR makes neither authorized: no key of an authorization is on the record, the voided number keeps no instalment,
// and "CANCELAR CTE" sends nothing. "Enviada" unticked again and "Inutilizada" unticked alone, GRAVAR: "GERAR CTE"
// sends nothing and names the voiding, at this station and at station B, the authority receiving no request at all.
TEST_F(EnvioPelaChave, NumeroInutilizadoNaoVoltaPelasCaixas) {
    for (const bool pendente : {false, true}) {
        SCOPED_TRACE(pendente ? "pending" : "saved");
        NovoRegistro();
        J().AplicarConfiguracao();
        ApontarServicos(J(), autoridade_);
        const std::string chave = pendente ? ChaveSVC(ChaveDoRegistro()) : "";
        if (pendente) MarcaAntiga(chave, "2");
        InutilizarNumero([&] {
            prompter_.EsperarConfirmacao(
                PerguntaInutilizar(pendente ? AvisoDoPendente(numero_, chave)
                                            : "O CT-e " + numero_ +
                                                  " está gravado e não foi enviado: inutilizado, ele fica marcado "
                                                  "como inutilizado (caixa \"Inutilizada\") e não é mais enviado "
                                                  "com esse número. " +
                                                  AvisoDoFinanceiro(numero_)),
                true);
            prompter_.EsperarMensagemIniciada("A SEFAZ de MG, em homologação, inutilizou os números " + numero_);
        });
        ASSERT_EQ(Coluna(numero_, "Inutilizada"), "1");
        const size_t pedidos = autoridade_.Requisicoes().size();

        const std::string inutilizacao = InutilizacaoGravada(numero_, numero_);
        J().PageControl->setCurrentIndex(1);
        ClicarComMouse(J().DBCheckBox2);
        prompter_.EsperarMensagem(AvisoInutilizado(numero_, inutilizacao, true));
        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "Chave_acesso"), "");
        EXPECT_EQ(Parcelas(), "");
        prompter_.EsperarErroIniciado("CANCELAR CTE: ");
        ClicarComMouse(J().btnCancNF);
        while (J().ExecutorFiscal().Ocupado()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        EXPECT_EQ(autoridade_.Requisicoes().size(), pedidos);

        ClicarComMouse(J().DBCheckBox2);
        ClicarComMouse(J().DBCheckBox3);
        prompter_.EsperarMensagem(AvisoInutilizado(numero_, inutilizacao, false));
        ClicarComMouse(J().BitBtn12);
        ASSERT_EQ(Coluna(numero_, "Inutilizada"), "0");
        ASSERT_EQ(Coluna(numero_, "Enviada"), "0");
        const std::string recusa = RecusaInutilizado(numero_, inutilizacao, false, chave);
        prompter_.EsperarErro(recusa);
        GerarNa(J());
        TEstacaoComJanela b(J().Modulo(), numero_);
        ConfigurarJanela(b.J(), autoridade_, CertificadoTeste("a1.pfx"));
        EscolherAmbiente(b.J(), taHomologacao);
        prompter_.EsperarErro(recusa);
        GerarNa(b.J());
        EXPECT_EQ(autoridade_.Requisicoes().size(), pedidos);
        EXPECT_EQ(Coluna(numero_, "Chave_acesso"), "");
        EXPECT_EQ(ChavesGuardadas(numero_), chave);
    }
}

// A pending CT-e voided (102) is renumbered with "Inutilizada" still ticked: the notice names the old number's
// voiding and advises nothing, and "GERAR CTE" names the new number as marked, not as voided, and no key of the old
// one. Renumbered again, unticked and saved, "GERAR CTE" sends it under its new number, and "Pegar chave de acesso no
// xml" with its own authorized file is taken.
TEST_F(EnvioPelaChave, NumeroInutilizadoRenumerado) {
    NovoRegistro();
    J().AplicarConfiguracao();
    ApontarServicos(J(), autoridade_);
    const std::string antigo = numero_;
    const std::string chaveAntiga = ChaveSVC(ChaveDoRegistro());
    MarcaAntiga(chaveAntiga, "2");
    InutilizarNumero([&] {
        prompter_.EsperarConfirmacao(PerguntaInutilizar(AvisoDoPendente(numero_, chaveAntiga)), true);
        prompter_.EsperarMensagemIniciada("A SEFAZ de MG, em homologação, inutilizou os números " + numero_);
    });
    const std::string inutilizacao = InutilizacaoGravada(antigo, antigo);
    const std::string marcado = std::to_string(std::stoi(antigo) + 5);
    const std::string novo = std::to_string(std::stoi(antigo) + 7);

    J().PageControl->setCurrentIndex(1);
    Digitar(J().EditNotaFiscal, marcado);
    SairDoControle(J().EditNotaFiscal);
    prompter_.EsperarMensagem("O CT-e " + antigo + " passou a ser o CT-e " + marcado +
                              ", com as notas fiscais e o financeiro dele. O número " + antigo +
                              " ficou sem CT-e, e já está " + inutilizacao + ": nada mais a fazer com ele.");
    ClicarComMouse(J().BitBtn12);
    ASSERT_EQ(Coluna(marcado, "Inutilizada"), "1");
    EXPECT_EQ(Coluna(marcado, "Chave_acesso"), "");
    prompter_.EsperarErro(
        "GERAR CTE: O CT-e " + marcado +
        " está marcado como inutilizado (caixa \"Inutilizada\"): nenhuma inutilização do número " + marcado +
        " foi gravada por este programa, mas ele pode ter sido inutilizado na SEFAZ antes, e não é enviado marcado "
        "assim. Nada foi enviado. O serviço dele vai como um novo CT-e, com outro número (Incluir CTE), ou neste "
        "registro com outro número: troque o \"Numero CTE\" por um número livre, desmarque \"Inutilizada\", clique "
        "em Gravar e depois em GERAR CTE. Se a marca foi posta por engano e o número " +
        marcado + " nunca foi inutilizado, desmarque só \"Inutilizada\", clique em Gravar e depois em GERAR CTE.");
    GerarNa(J());
    EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 0);

    Digitar(J().EditNotaFiscal, novo);
    SairDoControle(J().EditNotaFiscal);
    ClicarComMouse(J().DBCheckBox3);
    prompter_.EsperarMensagemIniciada("O CT-e " + marcado + " passou a ser o CT-e " + novo);
    ClicarComMouse(J().BitBtn12);
    numero_ = novo;
    ASSERT_EQ(Coluna(novo, "Inutilizada"), "0");
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    GerarNa(J());
    EXPECT_EQ(Pedidos(autoridade_, "enviCTe", ChaveDoRegistro()), 1);
    EXPECT_EQ(NoUltimoEnviado("nCT"), novo);
    EXPECT_EQ(Coluna(novo, "Enviada"), "1");
    EXPECT_EQ(Coluna(novo, "Chave_acesso"), ChaveDoRegistro());

    const std::string protocolo = Coluna(novo, "Protocolo");
    prompter_.EsperarArquivo("Selecione a CTE", ArquivoProcessado());
    ClicarComMouse(J().BitBtn48);
    EXPECT_EQ(Coluna(novo, "Chave_acesso"), ChaveDoRegistro());
    EXPECT_EQ(Coluna(novo, "Protocolo"), protocolo);
}

// With the last CT-e N, "Inutilizar CTE" of N+1 to N+2 (102, no record holds them): "Incluir CTE" then gives N+3.
TEST_F(EnvioPelaChave, NumeroInutilizadoAFrentePulado) {
    NovoRegistro();
    J().AplicarConfiguracao();
    ApontarServicos(J(), autoridade_);
    const int ultimo = std::stoi(numero_);
    const std::string inicial = std::to_string(ultimo + 1), final = std::to_string(ultimo + 2);
    InutilizarFaixa(inicial, final, [&] {
        prompter_.EsperarConfirmacao(PerguntaInutilizar("", inicial, final), true);
        prompter_.EsperarMensagemIniciada("A SEFAZ de MG, em homologação, inutilizou os números " + inicial + " a " +
                                          final);
    });
    ASSERT_EQ(Pedidos(autoridade_, "inutCTe"), 1);
    NovoRegistro();
    EXPECT_EQ(numero_, std::to_string(ultimo + 3));
}

// "Inutilizar CTE" over a range holding an authorized CT-e, a pending one (its send to SVC-SP unanswered), a saved one
// never sent and a number no record holds: the question names each record. The authority's 102 marks the pending and
// the saved ones "Inutilizada" (the pending one keeping its key, its mark ended) and leaves the authorized one as it
// is, the clerk told the answer and each record; "GERAR CTE" on the saved one then sends nothing. A refusal is told
// and marks nothing.
TEST_F(EnvioPelaChave, InutilizacaoDeUmaFaixa) {
    // The saved record is also tried with "Enviada" ticked by hand and no key: no answer recorded, it is voided too.
    const struct { bool inutiliza, enviadaSemChave; } casos[] = {{false, false}, {true, false}, {true, true}};
    for (const auto& [inutiliza, enviadaSemChave] : casos) {
        SCOPED_TRACE(std::string(inutiliza ? "voided" : "refused") + (enviadaSemChave ? ", ticked sent" : ""));
        NovoRegistro();
        const std::string autorizado = numero_;
        const std::string chaveAutorizada = ChaveDoRegistro();
        Executar("UPDATE notassai SET Enviada = 1, Chave_acesso = '" + chaveAutorizada +
                 "', Protocolo = '135300000000077' WHERE `INDEX` = " + Nota().FieldByName("INDEX").AsString());
        NovoRegistro();
        const std::string pendente = numero_;
        const std::string chavePendente = ChaveSVC(ChaveDoRegistro());
        MarcaAntiga(chavePendente, "2");
        NovoRegistro();
        const std::string gravado = numero_;
        if (enviadaSemChave)
            Executar("UPDATE notassai SET Enviada = 1 WHERE `INDEX` = " + Nota().FieldByName("INDEX").AsString());
        const std::string ultimo = std::to_string(std::stoi(gravado) + 1);
        J().AplicarConfiguracao();
        ApontarServicos(J(), autoridade_);
        if (!inutiliza)
            autoridade_.DefinirRegras(nlohmann::json::array(
                {RegraDaAcao("cteInutilizacaoCT", {{"cStat", 999}, {"xMotivo", "Rejeição: Erro não catalogado"}})}));
        const std::string aviso =
            "O CT-e " + autorizado + " está autorizado com a chave " + chaveAutorizada +
            " (protocolo 135300000000077): um número autorizado não pode ser inutilizado, e a SEFAZ recusa o pedido. " +
            AvisoDoPendente(pendente, chavePendente) + "O CT-e " + gravado +
            " está gravado e não foi enviado: inutilizado, ele fica marcado como inutilizado (caixa \"Inutilizada\") "
            "e não é mais enviado com esse número. " +
            AvisoDoFinanceiro(gravado);
        const std::string inicio = "A SEFAZ de MG, em homologação, inutilizou os números " + autorizado + " a " +
                                   ultimo + " da série 1 (102 - Inutilização de número homologado, protocolo ";
        const int inutilizacoes = Pedidos(autoridade_, "inutCTe");
        InutilizarFaixa(autorizado, ultimo, [&] {
            prompter_.EsperarConfirmacao(PerguntaInutilizar(aviso, autorizado, ultimo), true);
            if (inutiliza)
                prompter_.EsperarMensagemIniciada(inicio);
            else
                prompter_.EsperarErro("Inutilizar CTE: Rejeição: Erro não catalogado");
        });
        EXPECT_EQ(Pedidos(autoridade_, "inutCTe") - inutilizacoes, 1);
        EXPECT_EQ(Coluna(autorizado, "Enviada"), "1");
        EXPECT_EQ(Coluna(autorizado, "Chave_acesso"), chaveAutorizada);
        EXPECT_NE(Coluna(autorizado, "Inutilizada"), "1");
        EXPECT_EQ(Coluna(pendente, "Enviada"), "");
        EXPECT_EQ(Coluna(gravado, "Enviada"), enviadaSemChave ? "1" : "");
        if (!inutiliza) {
            EXPECT_NE(Coluna(pendente, "Inutilizada"), "1");
            EXPECT_NE(Coluna(gravado, "Inutilizada"), "1");
            EXPECT_EQ(MarcasDe(pendente), "1");
            autoridade_.DefinirRegras(nlohmann::json::array());
            continue;
        }
        EXPECT_TRUE(prompter_.Registro.back().ends_with(
            "). O CT-e " + gravado +
            " foi marcado como inutilizado (caixa \"Inutilizada\") e não é mais enviado com esse número. O CT-e " +
            pendente + " foi marcado como inutilizado (caixa \"Inutilizada\") e deixou de estar como enviado. " +
            ChaveMantida(pendente, chavePendente) + " O CT-e " + autorizado + ", autorizado, continua como está." +
            FinanceiroExcluido(pendente) + FinanceiroExcluido(gravado)))
            << prompter_.Registro.back();
        EXPECT_EQ(Coluna(pendente, "Inutilizada"), "1");
        EXPECT_EQ(Coluna(pendente, "Chave_acesso"), "");
        EXPECT_EQ(ChavesGuardadas(pendente), chavePendente);
        EXPECT_EQ(MarcasDe(pendente), "0");
        EXPECT_EQ(Coluna(gravado, "Inutilizada"), "1");

        prompter_.EsperarErro(RecusaInutilizado(gravado, InutilizacaoGravada(autorizado, ultimo), true, ""));
        GerarNa(J());
        EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 0);
        EXPECT_EQ(Coluna(gravado, "Enviada"), enviadaSemChave ? "1" : "");
    }
}

// While the request of "Inutilizar CTE" of a range of six numbers is at the authority, other stations save a new CT-e
// (taking the range's free number), renumber one record out of the range, move another to series 2, send a third
// (authorized) and delete a fourth; a fifth is left as it was. After the 102 the range is read again: only the one left
// as it was and the new one are marked, and the clerk is told of each record by the number it holds now. The marked
// ones' instalments go with the answer; the renumbered one keeps its own.
TEST_F(EnvioPelaChave, InutilizacaoMarcaSoOQueContinuaNaFaixa) {
    std::vector<std::string> numeros;
    for (int i = 0; i < 5; ++i) {
        NovoRegistro();
        numeros.push_back(numero_);
    }
    const int primeiro = std::stoi(numeros.front());
    const auto numero = [primeiro](int I) { return std::to_string(primeiro + I); };
    const std::string renumerado = numero(40);
    J().seTimeOut->setValue(30000);
    J().AplicarConfiguracao();
    ApontarServicos(J(), autoridade_);
    autoridade_.DefinirRegras(nlohmann::json::array({Retida("cteInutilizacaoCT")}));
    const std::string aviso = AvisoDosGravados(numeros);
    std::vector<std::unique_ptr<TEstacaoComJanela>> estacoes;
    for (const std::string& n : numeros) estacoes.push_back(EstacaoNoCTe(n));
    ConfigurarJanela(estacoes[2]->J(), autoridade_, CertificadoTeste("a1.pfx"));
    bool feito = false;
    InutilizarFaixa(
        numero(0), numero(5),
        [&] {
            prompter_.EsperarConfirmacao(PerguntaInutilizar(aviso, numero(0), numero(5)), true);
            prompter_.EsperarMensagemIniciada("O CT-e " + numero(0) + " passou a ser o CT-e " + renumerado + ",");
            prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
            prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE " + numero(3) + "?", true);
            prompter_.EsperarMensagemIniciada("A SEFAZ de MG, em homologação, inutilizou os números ");
        },
        [&] {
            if (feito || Pedidos(autoridade_, "inutCTe") == 0) return;
            feito = true;
            ClicarComMouse(estacoes[4]->J().BitBtn4);
            Tfrmnota& renumera = estacoes[0]->J();
            Digitar(renumera.EditNotaFiscal, renumerado);
            SairDoControle(renumera.EditNotaFiscal);
            ClicarComMouse(renumera.BitBtn12);
            Tfrmnota& serie = estacoes[1]->J();
            Digitar(serie.DBEdit3, "2");
            SairDoControle(serie.DBEdit3);
            ClicarComMouse(serie.BitBtn12);
            GerarNa(estacoes[2]->J());
            ClicarComMouse(estacoes[3]->J().BtExcluir);
            // All done while the answer is still held back at the authority.
            EXPECT_TRUE(J().ExecutorFiscal().Ocupado());
            autoridade_.Liberar("cteInutilizacaoCT");
        });
    ASSERT_TRUE(feito);
    const std::string marcado =
        " foi marcado como inutilizado (caixa \"Inutilizada\") e não é mais enviado com esse "
        "número.";
    EXPECT_TRUE(prompter_.Registro.back().ends_with(
        "). O CT-e " + numero(4) + marcado + " O CT-e " + numero(5) +
        ", que não estava na faixa quando a pergunta foi feita, também" + marcado + " O CT-e " + numero(2) +
        " foi registrado como autorizado depois da pergunta e não foi marcado. O CT-e " + numero(0) +
        " foi renumerado para " + renumerado + " depois da pergunta e não foi marcado. O CT-e " + numero(1) +
        " passou para a série 2 depois da pergunta e não foi marcado. O CT-e " + numero(3) +
        " foi excluído depois da pergunta." + FinanceiroExcluido(numero(4)) + " O financeiro do CT-e " + numero(5) +
        " foi excluído: \"PAGAMENTO REF NFe" + numero(5) + "\" (0,00, RECEBIDA)."))
        << prompter_.Registro.back();
    EXPECT_EQ(Contar("SELECT GROUP_CONCAT(CONCAT(NotaFiscal, ' ', Serie, ' ', COALESCE(Enviada, 0), ' ', "
                     "COALESCE(Inutilizada, 0)) ORDER BY CAST(NotaFiscal AS UNSIGNED)) FROM notassai"),
              numero(1) + " 2 0 0," + numero(2) + " 1 1 0," + numero(4) + " 1 0 1," + numero(5) + " 1 0 1," +
                  renumerado + " 1 0 0");

    // The marked one's instalment went with the answer; the renumbered one keeps its own and is sent.
    const auto parcelas = [this](const std::string& Numero) {
        return Contar(
            "SELECT COUNT(*) FROM lancpag p JOIN notassai n ON p.Numnota = n.movimento WHERE n.NotaFiscal = '" +
            Numero + "'");
    };
    EXPECT_EQ(parcelas(numero(4)), "0");
    Tfrmnota& renumera = estacoes[0]->J();
    ClicarComMouse(renumera.BitBtn12);
    EXPECT_EQ(parcelas(renumerado), "1");
    ConfigurarJanela(renumera, autoridade_, CertificadoTeste("a1.pfx"));
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    GerarNa(renumera);
    EXPECT_EQ(Coluna(renumerado, "Enviada"), "1");
}

// While the request of "Inutilizar CTE" of three numbers (two CT-e and a free number) is at the authority, another
// station renumbers the first CT-e to the free number of the range, and sends the second, whose answer is still on its
// way when the voiding's comes back. The renumbered one still holds a voided number unsent: it is marked, named by its
// new number. The one being sent is left to the answer of its send, which records it.
TEST_F(EnvioPelaChave, InutilizacaoComRegistroRenumeradoNaFaixaEEnvioEmCurso) {
    NovoRegistro();
    const std::string primeiro = numero_;
    NovoRegistro();
    const std::string enviado = numero_;
    const std::string livre = std::to_string(std::stoi(enviado) + 1);
    J().seTimeOut->setValue(30000);
    J().AplicarConfiguracao();
    ApontarServicos(J(), autoridade_);
    const std::unique_ptr<TEstacaoComJanela> renumera = EstacaoNoCTe(primeiro);
    const std::unique_ptr<TEstacaoComJanela> envia = EstacaoNoCTe(enviado);
    ConfigurarJanela(envia->J(), autoridade_, CertificadoTeste("a1.pfx"));
    envia->J().seTimeOut->setValue(30000);
    autoridade_.DefinirRegras(nlohmann::json::array({Retida("cteInutilizacaoCT"), Retida("cteRecepcaoLote")}));
    const std::string aviso = AvisoDosGravados({primeiro, enviado});
    bool feito = false;
    std::string chave;
    InutilizarFaixa(
        primeiro, livre,
        [&] {
            prompter_.EsperarConfirmacao(PerguntaInutilizar(aviso, primeiro, livre), true);
            prompter_.EsperarMensagemIniciada("O CT-e " + primeiro + " passou a ser o CT-e " + livre + ",");
            prompter_.EsperarMensagemIniciada("A SEFAZ de MG, em homologação, inutilizou os números ");
            prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        },
        [&] {
            if (feito || Pedidos(autoridade_, "inutCTe") == 0) return;
            feito = true;
            Digitar(renumera->J().EditNotaFiscal, livre);
            SairDoControle(renumera->J().EditNotaFiscal);
            ClicarComMouse(renumera->J().BitBtn12);
            ClicarComMouse(envia->J().BitBtn8);
            while (Pedidos(autoridade_, "enviCTe") == 0)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            chave = Contar(
                "SELECT e.chave FROM envio_cte e JOIN notassai n ON n.`INDEX` = e.registro WHERE n.NotaFiscal = '" +
                enviado + "'");
            EXPECT_TRUE(J().ExecutorFiscal().Ocupado());
            autoridade_.Liberar("cteInutilizacaoCT");
        });
    ASSERT_TRUE(feito);
    // The send's answer comes back only once the voiding's was dealt with.
    autoridade_.Liberar("cteRecepcaoLote");
    while (envia->J().ExecutorFiscal().Ocupado()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    const auto texto = std::find_if(prompter_.Registro.begin(), prompter_.Registro.end(), [](const std::string& r) {
        return r.starts_with("mensagem: A SEFAZ de MG, em homologação, inutilizou");
    });
    ASSERT_NE(texto, prompter_.Registro.end());
    EXPECT_TRUE(texto->ends_with(
        "). O CT-e " + livre + " (o CT-e " + primeiro +
        " da pergunta), que mudou no servidor depois da pergunta, também foi marcado como inutilizado (caixa "
        "\"Inutilizada\") e não é mais enviado com esse número. O CT-e " +
        enviado + " foi enviado depois da pergunta, com a chave " + chave +
        ", e não foi marcado: a resposta da SEFAZ a esse envio é que decide o número." + FinanceiroExcluido(livre)))
        << *texto;
    EXPECT_EQ(Coluna(livre, "Inutilizada"), "1");
    EXPECT_NE(Coluna(enviado, "Inutilizada"), "1");
    EXPECT_EQ(Coluna(enviado, "Enviada"), "1");
    EXPECT_EQ(Coluna(enviado, "Chave_acesso"), chave);
    EXPECT_EQ(chave.size(), 44u);
}

// The carriers list that "..." beside "Transporte" opens, registered before the program makes its windows.
class DonoDoCTe : public EnvioPelaChave {
protected:
    DonoDoCTe() { RegistrarJanelasMdfe(); }
};

// Whose CT-e a record is comes from its key alone. A range holds saved CT-e whose "Transporte" is empty, the
// company's own carrier, a hired truck's owner (a person) and another company picked with "...", another issuer's CT-e
// loaded from its authorized file and one loaded from a file without a protocol (its issuer in the carrier columns,
// no key): every record without a key is the company's, named in the question and marked once the range is voided,
// and the other issuer's is neither; a range it alone holds is told as holding no CT-e of the company. A refusal (241)
// marks nothing; after the 102 "GERAR CTE" sends none of them, and "Incluir CTE" gives the number after the highest
// of the company's.
TEST_F(DonoDoCTe, PelaChaveNaoPeloTransporte) {
    const struct {
        const char* Caso;
        const char* Transporte;  // the carrier's document, picked with "..."; null: none picked
    } salvos[] = {{"Transporte empty", nullptr},
                  {"the company's own carrier", CnpjEmpresa},
                  {"a person", "529.982.247-25"},
                  {"another company", "11.222.333/0001-81"}};
    std::vector<std::string> daEmpresa;  // the numbers of the company's CT-e, in order
    for (const auto& s : salvos) {
        SCOPED_TRACE(s.Caso);
        NovoRegistro(false);
        if (s.Transporte) {
            Executar(std::string("INSERT INTO transp (CodEmp, CNPJ, Nome, Usuario, Ultacesso, Contato) VALUES (1, '") +
                     s.Transporte + "', 'TRANSPORTE ESCOLHIDO', 'ABC1D23', 'SP', '12345678')");
            EscolherTransportadora();
        }
        J().PageControl->setCurrentIndex(1);
        ClicarComMouse(J().BitBtn12);
        Executar("DELETE FROM transp");
        EXPECT_EQ(Coluna(numero_, "Cnpj/CpfTRANSP"), s.Transporte ? s.Transporte : "");
        EXPECT_EQ(Coluna(numero_, "Chave_acesso"), "");
        daEmpresa.push_back(numero_);
    }

    // Another issuer's CT-e, authorized, next to them, and a file without a protocol above a free number.
    const int primeiro = std::stoi(daEmpresa.front());
    const std::string deOutro = std::to_string(primeiro + 4), semProtocolo = std::to_string(primeiro + 6);
    const std::string outraEmpresa = "11222333000181";  // the other test certificate's
    std::filesystem::create_directories(estacao_.Base() + "/arquivos");
    J().PageControl->setCurrentIndex(3);
    std::string chaveDeOutro;
    for (const auto& [numero, protocolo] : {std::pair{deOutro, "135300000000091"}, std::pair{semProtocolo, ""}}) {
        const std::string caminho = estacao_.Base() + "/arquivos/" + numero + "-cte.xml";
        const std::string chave = GravarCTeDeTeste(
            estacao_.Base() + "/gerador", caminho, std::stoi(numero), protocolo,
            [&](cte::TCTe& c) {
                c.emit.CNPJ = outraEmpresa;
                c.ide.serie = 1;
            },
            "a1-outra.pfx");
        if (*protocolo) chaveDeOutro = chave;
        prompter_.EsperarArquivo("Selecione o CT-e", caminho);
        ClicarComMouse(J().BitBtn51);
    }
    EXPECT_EQ(Coluna(deOutro, "Chave_acesso"), chaveDeOutro);
    EXPECT_EQ(Coluna(deOutro, "Enviada"), "1");
    EXPECT_EQ(Coluna(semProtocolo, "Chave_acesso"), "");
    EXPECT_EQ(Coluna(semProtocolo, "Cnpj/CpfTRANSP"), outraEmpresa);
    daEmpresa.push_back(semProtocolo);

    J().PageControl->setCurrentIndex(1);
    J().AplicarConfiguracao();
    ApontarServicos(J(), autoridade_);
    std::string aviso;
    std::string financeiro;  // the cash instalments of the saved ones; the loaded one has none
    for (const std::string& n : daEmpresa) {
        aviso += "O CT-e " + n +
                 " está gravado e não foi enviado: inutilizado, ele fica marcado como inutilizado (caixa "
                 "\"Inutilizada\") e não é mais enviado com esse número. " +
                 (n == semProtocolo ? "" : AvisoDoFinanceiro(n));
        if (n != semProtocolo) financeiro += FinanceiroExcluido(n);
    }
    const std::string pergunta = PerguntaInutilizar(aviso, daEmpresa.front(), semProtocolo);
    const struct {
        int cStat;
        const char* Motivo;
    } respostas[] = {{241, "Rejeição: Um número da faixa já foi utilizado"}, {102, nullptr}};
    for (const auto& r : respostas) {
        SCOPED_TRACE(r.cStat);
        autoridade_.DefinirRegras(r.Motivo ? nlohmann::json::array({RegraDaAcao(
                                                 "cteInutilizacaoCT", {{"cStat", r.cStat}, {"xMotivo", r.Motivo}})})
                                           : nlohmann::json::array());
        InutilizarFaixa(daEmpresa.front(), semProtocolo, [&] {
            prompter_.EsperarConfirmacao(pergunta, true);
            if (r.Motivo)
                prompter_.EsperarErro(std::string("Inutilizar CTE: ") + r.Motivo);
            else
                prompter_.EsperarMensagemIniciada("A SEFAZ de MG, em homologação, inutilizou os números " +
                                                  daEmpresa.front() + " a " + semProtocolo +
                                                  " da série 1 (102 - Inutilização de número homologado, protocolo ");
        });
        for (const std::string& n : daEmpresa) EXPECT_EQ(Coluna(n, "Inutilizada") == "1", !r.Motivo) << n;
        EXPECT_NE(Coluna(deOutro, "Inutilizada"), "1");
        EXPECT_EQ(Coluna(deOutro, "Chave_acesso"), chaveDeOutro);
    }
    autoridade_.DefinirRegras(nlohmann::json::array());
    EXPECT_TRUE(prompter_.Registro.back().ends_with(
        "). Os CT-e " + daEmpresa[0] + ", " + daEmpresa[1] + ", " + daEmpresa[2] + ", " + daEmpresa[3] + " e " +
        daEmpresa[4] +
        " foram marcados como inutilizados (caixa \"Inutilizada\") e não são mais enviados com esses números." +
        financeiro))
        << prompter_.Registro.back();
    // Only the other issuer's CT-e and a free number: no CT-e of the company holds them.
    const std::string livre = std::to_string(primeiro + 5);
    InutilizarFaixa(deOutro, livre, [&] {
        prompter_.EsperarConfirmacao(PerguntaInutilizar("", deOutro, livre), true);
        prompter_.EsperarMensagemIniciada("A SEFAZ de MG, em homologação, inutilizou os números " + deOutro + " a " +
                                          livre + " da série 1 (102 - ");
    });
    EXPECT_TRUE(prompter_.Registro.back().ends_with("). Nenhum CT-e desta empresa tem esses números."))
        << prompter_.Registro.back();
    EXPECT_NE(Coluna(deOutro, "Inutilizada"), "1");

    // The record Numero shown with "CTE Anterior" or "Proxima CTE", as the clerk walks to it.
    const auto irPara = [&](const std::string& Numero) {
        for (int i = 0; i < 10 && Nota().FieldByName("NotaFiscal").AsString() != Numero; ++i)
            ClicarComMouse(std::stoi(Nota().FieldByName("NotaFiscal").AsString()) > std::stoi(Numero) ? J().BitBtn5
                                                                                                      : J().BitBtn3);
        ASSERT_EQ(Nota().FieldByName("NotaFiscal").AsString(), Numero);
    };
    const size_t pedidos = autoridade_.Requisicoes().size();
    for (const std::string& n : daEmpresa) {
        SCOPED_TRACE(n);
        irPara(n);
        prompter_.EsperarErro(RecusaInutilizado(n, InutilizacaoGravada(daEmpresa.front(), semProtocolo), true, ""));
        GerarNa(J());
    }
    // The other issuer's, authorized: nothing sent either.
    irPara(deOutro);
    prompter_.EsperarErroIniciado("GERAR CTE: O CT-e " + deOutro +
                                  " foi autorizado pela SEFAZ (protocolo 135300000000091): nada foi enviado de novo");
    GerarNa(J());
    EXPECT_EQ(autoridade_.Requisicoes().size(), pedidos);

    ClicarComMouse(J().BitBtn4);
    EXPECT_EQ(Nota().FieldByName("NotaFiscal").AsString(), std::to_string(primeiro + 7));
}

}  // namespace
