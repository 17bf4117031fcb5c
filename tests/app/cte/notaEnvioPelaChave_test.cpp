// A send whose answer never came is asked about where its key was sent: the service its key names (the state's
// authority for the normal form, the SVC for its own), in the environment the send went to, whatever the window shows
// when "GERAR CTE" is clicked again; and a failure is told by its kind.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "EnvioPelaChaveFixture.h"
#include "TestCertificates.h"
#include "app/JanelasTeste.h"

namespace {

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
    std::string chave;
    ASSERT_NO_FATAL_FAILURE(EnviadoNaSVCSemResposta(chave));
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

// CT-e 1 is sent and its answer never arrives, and its number is marked "Inutilizada" meanwhile, as the authority's
// 102 to its voiding leaves it; the authority had authorized it all the same. "GERAR CTE" asks about the key and
// records the authorization as every answer is recorded: the mark taken off, the clerk told both facts.
TEST_F(EnvioPelaChave, ConsultaDeRegistroMarcadoInutilizada) {
    NovoRegistro();
    EnvioInterrompido(autoridade_);
    const std::string chave = MarcaComAmbiente().substr(0, 44);
    Executar("UPDATE `notassai` SET `Inutilizada` = 1 WHERE `NotaFiscal` = '" + numero_ + "'");
    J().Modulo().DataSet("tblnota").Refresh();
    prompter_.EsperarMensagemIniciada("O CT-e " + numero_ +
                                      " estava marcado como inutilizado (caixa \"Inutilizada\", que Inutilizar CTE "
                                      "marca quando a SEFAZ responde 102, número inutilizado), e a resposta da SEFAZ "
                                      "traz a autorização do CT-e " +
                                      numero_ + " pela SEFAZ (protocolo ");
    prompter_.EsperarMensagemIniciada("O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo ");
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    GerarNa(J());
    EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 1);
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_EQ(Coluna(numero_, "Inutilizada"), "0");
    EXPECT_EQ(Coluna(numero_, "Chave_acesso"), chave);
    EXPECT_EQ(MarcaComAmbiente(), "");
}

// CT-e 1 is sent and its answer never arrives; the authority had authorized it, and only its mark of a send holds the
// key. That key typed into CT-e 2, never sent, is refused at "GRAVAR" naming CT-e 1, nothing stored. An older version
// that stored it in CT-e 2 all the same does not keep the authorization from its CT-e: "GERAR CTE" on CT-e 1 asks
// about the key and records the authorization into CT-e 1, and the clerk is told that CT-e 2 is the record to correct,
// which keeps what it holds.
TEST_F(EnvioPelaChave, ChaveDoEnvioDigitadaEmOutroRegistro) {
    NovoRegistro();
    const std::string chave = ChaveDoRegistro();
    const std::string enviado = numero_, registroEnviado = Nota().FieldByName("INDEX").AsString();
    EnvioInterrompido(autoridade_);
    ASSERT_TRUE(MarcaComAmbiente().starts_with(chave + "|2|")) << MarcaComAmbiente();

    NovoRegistro();
    const std::string digitado = numero_, registroDigitado = Nota().FieldByName("INDEX").AsString();
    ASSERT_NE(digitado, enviado);
    // CT-e 2's key, protocol and "Enviada" as the server holds them.
    const auto resposta = [&] {
        return Contar(
            "SELECT CONCAT_WS('|', COALESCE(Chave_acesso, ''), COALESCE(Protocolo, ''), COALESCE(Enviada, "
            "'')) FROM notassai WHERE `INDEX` = " +
            registroDigitado);
    };
    const std::string antes = resposta();
    DigitarOuColar(J().DBEdit4, chave);
    prompter_.EsperarErro("GRAVAR CTE: O CT-e " + digitado + " não foi gravado: a chave " + chave + " já é do CT-e " +
                          enviado + " da série 1 (registro " + registroEnviado +
                          ", enviado à SEFAZ e ainda sem resposta registrada); cada chave guarda um só CT-e. Corrija "
                          "a caixa \"Chave_acesso\" (ou \"Protocolo\"), ou apague-a, e grave de novo.");
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(resposta(), antes);
    Nota().Cancel();

    Executar("UPDATE notassai SET Chave_acesso = '" + chave + "' WHERE `INDEX` = " + registroDigitado);
    const std::string doDigitado = resposta();
    Nota().Refresh();
    ASSERT_TRUE(Nota().Locate("INDEX", {QVariant(QString::fromStdString(registroEnviado).toLongLong())}));
    prompter_.EsperarMensagemIniciada("A chave " + chave + " (ou o protocolo ");
    prompter_.EsperarMensagemIniciada("O CT-e " + enviado + " foi autorizado pela SEFAZ (protocolo ");
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    GerarNa(J());
    EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 1);
    EXPECT_EQ(Coluna(enviado, "Enviada"), "1");
    EXPECT_EQ(Coluna(enviado, "Chave_acesso"), chave);
    EXPECT_EQ(MarcaComAmbiente(), "");
    const std::string protocolo = Coluna(enviado, "Protocolo");
    ASSERT_GE(prompter_.Registro.size(), 3u);
    EXPECT_EQ(prompter_.Registro[prompter_.Registro.size() - 3],
              "mensagem: A chave " + chave + " (ou o protocolo " + protocolo + ") foi digitada também no CT-e " +
                  digitado + " da série 1 (registro " + registroDigitado + ", não enviado), mas é do CT-e " + enviado +
                  " do registro " + registroEnviado +
                  ", que foi enviado à SEFAZ com ela: corrija esse outro registro, apagando a caixa \"Chave_acesso\" "
                  "(e \"Protocolo\") dele, e clique em GRAVAR.");
    EXPECT_EQ(resposta(), doDigitado);
}

// A "not received" (217) frees a standing send only from the service its key names: the SVC of an SVC key, the
// state's authority of a normal key. An SVC that no longer serves answers so (114) and passes what it authorized to
// the state's authority later: the key is then asked there, and that authority's 217 leaves the mark, nothing sent,
// the clerk told both answers and the steps; that authority out of reach is told as such, after what the SVC said.
TEST_F(EnvioPelaChave, NaoRecebidoSoDoServicoDaChave) {
    const nlohmann::json svcEncerrada = {
        {"match", {{"path", std::string("/") + SecaoSVCSP + "/"}, {"action", "cteConsultaCT"}}},
        {"fields", {{"cStat", 114}, {"xMotivo", "Rejeição: SVC-SP desabilitada pela SEFAZ de Origem"}}}};
    const struct {
        const char* Caso;
        bool SVC;               // the mark's key is SVC-SP's (tpEmis 8)
        nlohmann::json Regras;  // the authority's rules for the query
        bool EstadoForaDoAr;    // the state's query address cannot be reached
        bool Liberado;          // the mark ends
        int NaSVC, NoEstado;    // the queries of the key at each place
    } casos[] = {
        {"the SVC's own 217", true, nlohmann::json::array(), false, true, 1, 0},
        {"a normal key's 217", false, nlohmann::json::array(), false, true, 0, 1},
        {"the SVC closed, the state's 217", true, nlohmann::json::array({svcEncerrada, NaoRecebidaEm(SecaoMG)}), false,
         false, 1, 1},
        {"the SVC closed, the state out of reach", true, nlohmann::json::array({svcEncerrada}), true, false, 1, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        NovoRegistro();
        const std::string chave = c.SVC ? ChaveSVC(ChaveDoRegistro()) : ChaveDoRegistro();
        MarcaAntiga(chave, "2");
        const std::string marca = MarcaComAmbiente();
        TOpcoesServicosCTe opcoes;
        if (c.EstadoForaDoAr) opcoes.Valores[std::string(SecaoMG) + "/CTeConsultaProtocolo"] = EnderecoInalcancavel;
        ApontarServicos(J(), autoridade_, opcoes);
        autoridade_.DefinirRegras(c.Regras);
        const std::string servico = c.SVC ? "A SVC-SP" : "A SEFAZ de MG";
        const std::string encerrada = "A SVC-SP, em homologação, respondeu sobre a chave " + chave + " do CT-e " +
                                      numero_ +
                                      ": 114 - Rejeição: SVC-SP desabilitada pela SEFAZ de Origem. Ela não responde "
                                      "mais pelos CT-e que autorizou, e os passa depois à SEFAZ de MG. ";
        const std::string passos =
            " O CT-e " + numero_ +
            " fica como enviado com essa chave, e nada foi enviado: o número dele não é emitido com outra chave. "
            "Clique "
            "em GERAR CTE neste CT-e mais tarde: a SEFAZ de MG, em homologação, é consultada de novo, e nada é enviado "
            "nesse clique. Enquanto isso, o serviço pode ser emitido agora como um novo CT-e, com outro número. Se "
            "depois o CT-e " +
            numero_ +
            " aparecer como autorizado, um dos dois deve ser cancelado (CANCELAR CTE) dentro do prazo de cancelamento "
            "da SEFAZ. Se a SVC-SP não o autorizou, o número só é liberado quando a SEFAZ de MG, em homologação, o "
            "inutiliza (Inutilizar CTE, nas configurações).";
        if (c.Liberado)
            prompter_.EsperarConfirmacao(
                servico + ", em homologação, não recebeu o CT-e " + numero_ + " (chave " + chave +
                    "): o envio dele terminou sem chegar a ela, e o registro está liberado para ser alterado. Se o "
                    "serviço dele já foi emitido em outro CT-e, não envie este por aquele serviço. Enviar agora o "
                    "CT-e " +
                    numero_ +
                    " como está gravado, com o valor total de R$ 45,50, na forma de emissão normal, em homologação?",
                false);
        else if (!c.EstadoForaDoAr)
            prompter_.EsperarMensagem(encerrada +
                                      "A SEFAZ de MG, em homologação, respondeu 217 - Rejeição: CT-e não consta na "
                                      "base de dados da SEFAZ: ela ainda não tem essa chave, o que não diz se a SVC-SP "
                                      "a autorizou." +
                                      passos);
        else
            prompter_.EsperarMensagemIniciada(encerrada +
                                              "A SEFAZ de MG, em homologação, não pôde ser alcançada ou não respondeu "
                                              "sobre o CT-e " +
                                              numero_ + " (");
        GerarNa(J());
        if (c.EstadoForaDoAr) {
            ASSERT_FALSE(prompter_.Registro.empty());
            EXPECT_TRUE(prompter_.Registro.back().ends_with(passos)) << prompter_.Registro.back();
        }
        EXPECT_EQ(ConsultasEm(SecaoSVCSP, chave), c.NaSVC);
        EXPECT_EQ(ConsultasEm(SecaoMG, chave), c.NoEstado);
        EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 0);
        EXPECT_EQ(Pedidos(autoridade_, "inutCTe"), 0);
        EXPECT_EQ(MarcaComAmbiente(), c.Liberado ? "" : marca);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "");
        autoridade_.DefinirRegras(nlohmann::json::array());
    }
}

// CT-e 1 is sent in SVC-SP contingency and its answer never arrives; SVC-SP authorized it and has since stopped
// serving (114), having passed what it authorized to the state's authority: "GERAR CTE" asks the state's authority
// about the SVC key and records the authorization it gives, nothing sent again.
TEST_F(EnvioPelaChave, SVCEncerradaAutorizacaoPelaSEFAZDoEstado) {
    std::string chave;
    ASSERT_NO_FATAL_FAILURE(EnviadoNaSVCSemResposta(chave));
    EscolherForma(J(), teNormal);
    autoridade_.DefinirRegras(nlohmann::json::array(
        {{{"match", {{"path", std::string("/") + SecaoSVCSP + "/"}, {"action", "cteConsultaCT"}}},
          {"fields", {{"cStat", 114}, {"xMotivo", "Rejeição: SVC-SP desabilitada pela SEFAZ de Origem"}}}}}));
    prompter_.EsperarMensagemIniciada("O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo ");
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    GerarNa(J());
    EXPECT_EQ(ConsultasEm(SecaoSVCSP, chave), 1);
    EXPECT_GE(ConsultasEm(SecaoMG, chave), 1);
    EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 1);
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_EQ(Coluna(numero_, "Chave_acesso"), chave);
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
