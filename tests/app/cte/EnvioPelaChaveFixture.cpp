/*
 * Drives sends left without an answer and the voiding of their numbers, and builds the exact
 * Portuguese texts the program should show. A test usually leaves a mark, by a real interrupted
 * send or by inserting a row, then voids or sends again and compares prompts, queries and tables.
 * The text builders are composed: the warnings end with a space so that they can be joined before
 * the final question. Key handling relies on the 44-digit layout, with the emission form at index
 * 34 and the check digit last.
 */
#include "EnvioPelaChaveFixture.h"

#include <cstddef>
#include <iterator>

#include <QComboBox>
#include <QCoreApplication>
#include <QList>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/base/RadioGroup.h"
#include "app/base/TarefaFiscal.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/db/DataSet.h"

int EnvioPelaChave::ConsultasEm(const std::string& Secao, const std::string& Chave) {
    int n = 0;
    // The slashes around Secao make it match a whole path segment. Place, query element and key
    // must all be found in the same request for it to count.
    for (const auto& p : autoridade_.Requisicoes())
        n += p.Caminho.find("/" + Secao + "/") != std::string::npos &&
             p.Corpo.find("<consSitCTe") != std::string::npos && p.Corpo.find(Chave) != std::string::npos;
    return n;
}

void EnvioPelaChave::EscolherForma(Tfrmnota& Janela, TpcnTipoEmissao Forma) {
    QComboBox* lista = Janela.cbFormaEmissao;
    // The enum's value serves as the position in the list. Without this check the first loop would
    // never end on a list too short, since Down stops at the last item.
    ASSERT_GT(lista->count(), Forma);
    while (lista->currentIndex() < Forma) QTest::keyClick(lista, Qt::Key_Down);
    while (lista->currentIndex() > Forma) QTest::keyClick(lista, Qt::Key_Up);
    ASSERT_EQ(lista->currentIndex(), Forma);
}

void EnvioPelaChave::EscolherAmbiente(Tfrmnota& Janela, TpcnTipoAmbiente Ambiente) {
    const QList<QRadioButton*> botoes = Janela.rgTipoAmb->findChildren<QRadioButton*>();
    ASSERT_EQ(botoes.size(), 2);
    // Ambiente indexes the buttons in the order findChildren gives them; the check below confirms
    // that this is also the group's own order.
    QTest::keyClick(botoes[Ambiente], Qt::Key_Space);
    ASSERT_EQ(Janela.rgTipoAmb->ItemIndex(), Ambiente);
}

std::string EnvioPelaChave::MarcaComAmbiente() {
    // CONCAT_WS skips NULLs, so the inner COALESCE keeps the place of a missing environment:
    // key|2|station, or key||station without one. The outer COALESCE gives Contar its one row even
    // when there is no mark.
    return Contar(
        "SELECT COALESCE((SELECT CONCAT_WS('|', chave, COALESCE(tpamb, ''), estacao) FROM envio_cte WHERE "
        "registro = " +
        Nota().FieldByName("INDEX").AsString() + "), '')");
}

// The key is returned through the argument because the ASSERT macros need a function that returns
// void.
void EnvioPelaChave::EnviadoNaSVCSemResposta(std::string& Chave) {
    NovoRegistro();
    EscolherForma(J(), teSVCSP);
    prompter_.EsperarConfirmacao("CTE TRANSMITIDA EM CONTINGENCIA SVC CONFIRMAR OPERAÇÃO?", true);
    EnvioInterrompido(autoridade_);
    // The mark starts with the key, so its first 44 characters are the key; the digit at index 34
    // must be 8, the SVC-SP form.
    Chave = MarcaComAmbiente().substr(0, 44);
    ASSERT_EQ(Chave.substr(34, 1), "8");
}

void EnvioPelaChave::MarcaAntiga(const std::string& Chave, const std::string& TpAmb) {
    // TpAmb goes in without quotes, so that "NULL" becomes a real NULL. The age is counted from
    // the database server's clock, not from the one a test fixes.
    Executar("INSERT INTO envio_cte (registro, chave, estacao, inicio, tpamb) VALUES (" +
             Nota().FieldByName("INDEX").AsString() + ", '" + Chave + "', 'ana em fiscal-2', NOW() - INTERVAL 20 " +
             "MINUTE, " + TpAmb + ")");
}

std::string EnvioPelaChave::ChaveSVC(const std::string& Chave) {
    // 34 digits, the new 8 and the next 8 digits make 43; the old check digit at index 43 is
    // dropped because the changed form makes it invalid.
    const std::string base = Chave.substr(0, 34) + "8" + Chave.substr(35, 8);
    int digito = 0;
    EXPECT_TRUE(DigitoChaveAcesso(digito, base));
    return base + std::to_string(digito);
}

void EnvioPelaChave::InutilizarFaixa(const std::string& Inicial, const std::string& Final,
                                     const std::function<void()>& Perguntas, const std::function<void()>& Durante,
                                     Tfrmnota* Janela) {
    Tfrmnota& janela = Janela ? *Janela : J();
    const char* rotulos[] = {"Ano", "Modelo", "Serie", "Número Inicial", "Número Final", "Justificativa"};
    const std::string respostas[] = {"2030", "57", "1", Inicial, Final, "Numeração pendente sem resposta"};
    // All answers are queued before the click, in the order the prompts come; what Perguntas
    // expects follows the six. The year, series and model here are the ones PerguntaInutilizar
    // writes out.
    for (size_t i = 0; i < std::size(rotulos); ++i)
        prompter_.EsperarPergunta("WebServices Inutilização ", rotulos[i], "", respostas[i]);
    Perguntas();
    ClicarComMouse(janela.btnInutilizar);
    while (janela.ExecutorFiscal().Ocupado()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        // Runs after every round of events while the executor is busy, so it may run many times,
        // or not at all if the work is already over. It is the place to release an answer held by
        // Retida.
        if (Durante) Durante();
    }
}

std::string EnvioPelaChave::PerguntaInutilizar(const std::string& Aviso, std::string Inicial, std::string Final) {
    // An empty Inicial replaces both ends, even if Final was given: with numero_ "7" the question
    // speaks of 7 a 7.
    if (Inicial.empty()) Inicial = Final = numero_;
    return Aviso + "Inutilizar na SEFAZ de homologação os números " + Inicial + " a " + Final +
           " da série 1 do modelo 57 (ano 2030)? Um número inutilizado não pode mais ser emitido.";
}

std::string EnvioPelaChave::AvisoDoPendente(const std::string& Numero, const std::string& Chave) {
    return "O CT-e " + Numero + " está marcado como enviado à SVC-SP, em homologação, com a chave " + Chave +
           ", e nenhuma resposta sobre essa chave liberou o número. Um número que a SVC-SP autorizou não deve "
           "ser inutilizado: se ela o autorizou, o CT-e " +
           Numero + " vale, e a SEFAZ de MG recebe dela essa autorização depois. Inutilizado, o CT-e " + Numero +
           " fica marcado como inutilizado (caixa \"Inutilizada\") e deixa de estar como enviado. " +
           AvisoDoFinanceiro(Numero);
}

std::string EnvioPelaChave::AvisoDoFinanceiro(const std::string& Numero) {
    return "O financeiro do CT-e " + Numero + " é excluído: \"PAGAMENTO REF NFe" + Numero + "\" (45,50, RECEBIDA). ";
}

std::string EnvioPelaChave::FinanceiroExcluido(const std::string& Numero) {
    // The space is at the start here, as this text follows another sentence, while
    // AvisoDoFinanceiro precedes one.
    return " O financeiro do CT-e " + Numero + " foi excluído: \"PAGAMENTO REF NFe" + Numero + "\" (45,50, RECEBIDA).";
}

std::string EnvioPelaChave::AvisoDosGravados(const std::vector<std::string>& Numeros) {
    // One warning for each number, in the order given; an empty list gives an empty text.
    std::string aviso;
    for (const std::string& n : Numeros)
        aviso += "O CT-e " + n +
                 " está gravado e não foi enviado: inutilizado, ele fica marcado como inutilizado (caixa "
                 "\"Inutilizada\") e não é mais enviado com esse número. " +
                 AvisoDoFinanceiro(n);
    return aviso;
}

std::string EnvioPelaChave::ChaveMantida(const std::string& Numero, const std::string& Chave) {
    return "A chave " + Chave + " do envio que ficou sem resposta fica no CT-e " + Numero +
           ": se a SVC-SP a autorizou, REIMPRIMIR com o arquivo " + Chave +
           "-cte.xml, ou \"Pegar chave de acesso no xml\" com o arquivo autorizado, registra a autorização no "
           "CT-e " +
           Numero + ".";
}

std::string EnvioPelaChave::InutilizacaoGravada(const std::string& Inicial, const std::string& Final) {
    return "inutilizado na SEFAZ, em homologação (números " + Inicial + " a " + Final + " da série 1, protocolo " +
           Contar("SELECT COALESCE((SELECT protocolo FROM inutilizacao_cte WHERE tpamb = 2 AND inicial = " + Inicial +
                  " AND final = " + Final + "), '')") +
           ")";
}

std::string EnvioPelaChave::RecusaInutilizado(const std::string& Numero, const std::string& Inutilizacao, bool Marcada,
                                              const std::string& Chave) {
    return "GERAR CTE: O número " + Numero + " do CT-e foi " + Inutilizacao +
           ", e um número inutilizado não é enviado de novo" +
           (Marcada ? "" : ", esteja a caixa \"Inutilizada\" marcada ou não") +
           ". Nada foi enviado. O serviço dele vai como um novo CT-e, com outro número (Incluir CTE), ou neste "
           "registro com outro número: troque o \"Numero CTE\" por um número livre, " +
           (Marcada ? "desmarque \"Inutilizada\", " : "") + "clique em Gravar e depois em GERAR CTE." +
           (Chave.empty() ? "" : " " + ChaveMantida(Numero, Chave));
}

std::string EnvioPelaChave::AvisoInutilizado(const std::string& Numero, const std::string& Inutilizacao, bool Marcada) {
    return "O número " + Numero + " do CT-e foi " + Inutilizacao +
           ", e um número inutilizado não é enviado de novo: o CT-e " + Numero +
           " fica sem financeiro enquanto tiver esse número. Para emiti-lo neste registro, troque o \"Numero CTE\" "
           "por um número livre, " +
           (Marcada ? "desmarque \"Inutilizada\", " : "") +
           "clique em Gravar (o financeiro dele é feito com o novo número) e depois em GERAR CTE.";
}

std::unique_ptr<TEstacaoComJanela> EnvioPelaChave::EstacaoNoCTe(const std::string& Numero) {
    auto estacao = std::make_unique<TEstacaoComJanela>(J().Modulo(), Numero);
    TDataSet& nota = estacao->J().Modulo().DataSet("tblnota");
    // Goes back one record per click and stops at Numero: from 12 to 10 takes two clicks. The
    // limit of ten ends the loop when the record is not reached, and the check below then fails.
    for (int i = 0; i < 10 && nota.FieldByName("NotaFiscal").AsString() != Numero; ++i)
        ClicarComMouse(estacao->J().BitBtn5);
    EXPECT_EQ(nota.FieldByName("NotaFiscal").AsString(), Numero);
    return estacao;
}

nlohmann::json EnvioPelaChave::Retida(const std::string& Acao) {
    // The hold is named after the action itself, which is why Liberar takes the same text.
    return {{"match", {{"action", Acao}}}, {"fields", nlohmann::json::object()}, {"hold", Acao}};
}

std::string EnvioPelaChave::ChavesGuardadas(const std::string& Numero) {
    // GROUP_CONCAT joins several keys with commas and gives NULL for none, which becomes "". The
    // keys belong to the record, but it is found by its present number, so after a change of
    // number the new one must be passed.
    return Contar(
        "SELECT COALESCE(GROUP_CONCAT(c.chave), '') FROM chave_inutilizada_cte c JOIN notassai n ON n.`INDEX` = "
        "c.registro WHERE n.NotaFiscal = '" +
        Numero + "'");
}

std::string EnvioPelaChave::MarcasDe(const std::string& Numero) {
    // The count comes back as text, so compare it with "0" or "1".
    return Contar("SELECT COUNT(*) FROM envio_cte e JOIN notassai n ON n.`INDEX` = e.registro WHERE n.NotaFiscal = '" +
                  Numero + "'");
}

nlohmann::json EnvioPelaChave::NaoRecebidaEm(const std::string& Secao) {
    // Secao is matched as a path segment, as in ConsultasEm, so one place can answer 217 while
    // another answers otherwise.
    return {{"match", {{"path", "/" + Secao + "/"}, {"action", "cteConsultaCT"}}}, {"fields", {{"cStat", 217}}}};
}
