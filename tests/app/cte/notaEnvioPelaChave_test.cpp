// A send whose answer never came is asked about where its key was sent: the service its key names (the state's
// authority for the normal form, the SVC for its own), in the environment the send went to, whatever the window shows
// when "GERAR CTE" is clicked again; and a failure is told by its kind.

#include <filesystem>
#include <functional>
#include <string>

#include <QCheckBox>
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
    // The key Chave as SVC-SP makes it: its emission form 8, its check digit made again.
    static std::string ChaveSVC(const std::string& Chave) {
        const std::string base = Chave.substr(0, 34) + "8" + Chave.substr(35, 8);
        int digito = 0;
        EXPECT_TRUE(DigitoChaveAcesso(digito, base));
        return base + std::to_string(digito);
    }
    // "Inutilizar CTE" of the numbers Inicial to Final, series 1, model 57, clicked on the settings tab with its six
    // answers; Perguntas expects what follows them. Its tasks are waited for, the key's query it may start included.
    void InutilizarFaixa(const std::string& Inicial, const std::string& Final, const std::function<void()>& Perguntas) {
        const char* rotulos[] = {"Ano", "Modelo", "Serie", "Número Inicial", "Número Final", "Justificativa"};
        const std::string respostas[] = {"2030", "57", "1", Inicial, Final, "Numeração pendente sem resposta"};
        for (size_t i = 0; i < std::size(rotulos); ++i)
            prompter_.EsperarPergunta("WebServices Inutilização ", rotulos[i], "", respostas[i]);
        Perguntas();
        ClicarComMouse(J().btnInutilizar);
        while (J().ExecutorFiscal().Ocupado()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    void InutilizarNumero(const std::function<void()>& Perguntas) { InutilizarFaixa(numero_, numero_, Perguntas); }
    // The question of "Inutilizar CTE" of the numbers Inicial to Final (the record's number when empty) in
    // homologation, after Aviso.
    std::string PerguntaInutilizar(const std::string& Aviso, std::string Inicial = "", std::string Final = "") {
        if (Inicial.empty()) Inicial = Final = numero_;
        return Aviso + "Inutilizar na SEFAZ de homologação os números " + Inicial + " a " + Final +
               " da série 1 do modelo 57 (ano 2030)? Um número inutilizado não pode mais ser emitido.";
    }
    // What the question of "Inutilizar CTE" says of CT-e Numero, marked as sent to SVC-SP with the key Chave.
    static std::string AvisoDoPendente(const std::string& Numero, const std::string& Chave) {
        return "O CT-e " + Numero + " está marcado como enviado à SVC-SP, em homologação, com a chave " + Chave +
               ", e nenhuma resposta sobre essa chave liberou o número. Um número que a SVC-SP autorizou não deve "
               "ser inutilizado: se ela o autorizou, o CT-e " +
               Numero + " vale, e a SEFAZ de MG recebe dela essa autorização depois. Inutilizado, o CT-e " + Numero +
               " fica marcado como inutilizado (caixa \"Inutilizada\") e deixa de estar como enviado. ";
    }
    // What the voided number Numero keeping the key Chave is told of: the key still recorded when authorized.
    static std::string ChaveMantida(const std::string& Numero, const std::string& Chave) {
        return "A chave " + Chave + " do envio que ficou sem resposta fica no CT-e " + Numero +
               ": se a SVC-SP a autorizou, REIMPRIMIR com o arquivo " + Chave +
               "-cte.xml, ou \"Pegar chave de acesso no xml\" com o arquivo autorizado, registra a autorização no "
               "CT-e " +
               Numero + ".";
    }
    // The voiding of the numbers Inicial to Final in homologation, as the program recorded it and names it.
    std::string InutilizacaoGravada(const std::string& Inicial, const std::string& Final) {
        return "inutilizado na SEFAZ, em homologação (números " + Inicial + " a " + Final + " da série 1, protocolo " +
               Contar("SELECT COALESCE((SELECT protocolo FROM inutilizacao_cte WHERE tpamb = 2 AND inicial = " +
                      Inicial + " AND final = " + Final + "), '')") +
               ")";
    }
    // What "GERAR CTE" tells of the CT-e Numero whose number was voided as Inutilizacao says (InutilizacaoGravada),
    // its box "Inutilizada" Marcada or not, keeping the key Chave (or empty).
    static std::string RecusaInutilizado(const std::string& Numero, const std::string& Inutilizacao, bool Marcada,
                                         const std::string& Chave) {
        return "GERAR CTE: O número " + Numero + " do CT-e foi " + Inutilizacao +
               ", e um número inutilizado não é enviado de novo" +
               (Marcada ? "" : ", esteja a caixa \"Inutilizada\" marcada ou não") +
               ". Nada foi enviado. O serviço dele vai como um novo CT-e, com outro número (Incluir CTE), ou neste "
               "registro com outro número: troque o \"Numero CTE\" por um número livre, " +
               (Marcada ? "desmarque \"Inutilizada\", " : "") + "clique em Gravar e depois em GERAR CTE." +
               (Chave.empty() ? "" : " " + ChaveMantida(Numero, Chave));
    }
    // The record Numero's keys of a send a voiding voided over, kept apart from its own.
    std::string ChavesGuardadas(const std::string& Numero) {
        return Contar(
            "SELECT COALESCE(GROUP_CONCAT(c.chave), '') FROM chave_inutilizada_cte c JOIN notassai n ON n.`INDEX` = "
            "c.registro WHERE n.NotaFiscal = '" +
            Numero + "'");
    }
    // The marks of a send the record Numero holds.
    std::string MarcasDe(const std::string& Numero) {
        return Contar(
            "SELECT COUNT(*) FROM envio_cte e JOIN notassai n ON n.`INDEX` = e.registro WHERE n.NotaFiscal = '" +
            Numero + "'");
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
    NovoRegistro();
    EscolherForma(J(), teSVCSP);
    prompter_.EsperarConfirmacao("CTE TRANSMITIDA EM CONTINGENCIA SVC CONFIRMAR OPERAÇÃO?", true);
    EnvioInterrompido(autoridade_);
    const std::string chave = MarcaComAmbiente().substr(0, 44);
    ASSERT_EQ(chave.substr(34, 1), "8");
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
                ChaveMantida(numero_, chave)))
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
    NovoRegistro();
    EscolherForma(J(), teSVCSP);
    prompter_.EsperarConfirmacao("CTE TRANSMITIDA EM CONTINGENCIA SVC CONFIRMAR OPERAÇÃO?", true);
    EnvioInterrompido(autoridade_);
    const std::string chave = MarcaComAmbiente().substr(0, 44);
    ASSERT_EQ(chave.substr(34, 1), "8");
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
    EXPECT_TRUE(prompter_.Registro.back().ends_with(ChaveMantida(numero_, chave))) << prompter_.Registro.back();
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
            // The window shows the record as the voiding left it, as it does once the clerk comes back to it.
            J().Modulo().DataSet("tblnota").Cancel();
            J().Modulo().DataSet("tblnota").Refresh();
            ASSERT_TRUE(J().DBCheckBox3->isChecked());
            J().PageControl->setCurrentIndex(1);
            ClicarComMouse(J().DBCheckBox3);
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
                                                  "com esse número. "),
                true);
            prompter_.EsperarMensagemIniciada("A SEFAZ de MG, em homologação, inutilizou os números " + numero_);
        });
        ASSERT_EQ(Coluna(numero_, "Inutilizada"), "1");
        const size_t pedidos = autoridade_.Requisicoes().size();

        J().PageControl->setCurrentIndex(1);
        ClicarComMouse(J().DBCheckBox2);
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
        ClicarComMouse(J().BitBtn12);
        ASSERT_EQ(Coluna(numero_, "Inutilizada"), "0");
        ASSERT_EQ(Coluna(numero_, "Enviada"), "0");
        const std::string recusa = RecusaInutilizado(numero_, InutilizacaoGravada(numero_, numero_), false, chave);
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
            "e não é mais enviado com esse número. ";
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
            ChaveMantida(pendente, chavePendente) + " O CT-e " + autorizado + ", autorizado, continua como está."))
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

}  // namespace
