/*
 * Drives the correction letter window of a CT-e through its buttons and checks what a letter
 * leaves behind: events received by the test authority, the record's OP2 counter, kept files and
 * print requests. A typical test opens the window, queues the dialogs it expects in the order they
 * will appear, clicks, waits with Aguardar and then compares. The queueing has to come before the
 * click, because the dialogs are answered while the send runs. OP2 holds the sequence of the next
 * letter, so a registered letter moves it forward, while a refused or failed one must leave it as
 * it was. Recolher comes before checking that a finished window is gone.
 */
#include <filesystem>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "CTeIlegivel.h"
#include "CartaCorrecaoFixture.h"
#include "ServicosCTeTeste.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "app/base/RadioGroup.h"
#include "app/cte/correcao/correcao.h"
#include "app/cte/registro/EventosCTe.h"
#include "db/RetransmissorBanco.h"
#include "fiscal/cte/pcteEventoCTe.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace {

namespace fs = std::filesystem;

// The protocol of the first letter a test registers, the same number EsperarRegistro builds for an
// Ordem of 1.
constexpr const char* PrimeiroProtocolo = "135000000000001";

// toStdString gives UTF-8, so accented text from a memo can be compared directly with the literals
// of the tests.
std::string TextoDoMemo(const QPlainTextEdit* Memo) { return Memo->toPlainText().toStdString(); }

class JanelaCorrecao : public CartaCorrecaoTeste {
protected:
    // The name joins the event type 110110, the CT-e key and the sequence padded to two
    // characters. The PDF lies under CCE and the XML under CTE/CCE, so a test can delete the
    // printed letter and still have the kept one to reprint from.
    std::string PdfCarta(int Sequencia = 1) const {
        return PastaEmpresa("CCE/110110" + Chave() + PadLeft(std::to_string(Sequencia), 2) + "-procEventoCTe.pdf");
    }
    std::string XmlCarta(int Sequencia = 1) const {
        return PastaEmpresa("CTE/CCE/110110" + Chave() + PadLeft(std::to_string(Sequencia), 2) + "-procEventoCTe.xml");
    }
    // The update goes straight to the table, behind the record the window works on, so IrPara must
    // follow for the open record to carry the new counter. A null QVariant stores NULL, the state
    // of a record that has had no letter.
    void DefinirOp2(const QVariant& Valor) {
        banco_.Conexao().Executar("UPDATE `notassai` SET `OP2` = ? WHERE `NotaFiscal` = '8'", {Valor});
        IrPara("8");
    }
    // Opens the window and reprints the first letter kept, picked where the window points; the window.
    QPointer<Tfrmcorrecao> ReimprimirCarta() {
        QPointer<Tfrmcorrecao> janela = Abrir();
        // Returns the null pointer for the caller to assert on, since a fatal gtest assertion
        // cannot be used in a function that returns a value.
        if (!janela) return janela;
        prompter_.EsperarMensagem("Depois de enviada localize na pasta " + PastaEmpresa("CCE") +
                                  "/ a carta referente a esta CTE.");
        // The chosen path comes back in a message of its own, so the same XmlCarta is queued
        // twice: first as the answer to the file dialog, then as the text shown.
        prompter_.EsperarArquivo("Selecione a CCe", XmlCarta());
        prompter_.EsperarMensagem(XmlCarta());
        janela->BitBtn7->click();
        return janela;
    }
    // A send answered as the authority registers it: the n-th letter of this test.
    void EsperarRegistro(int Ordem = 1) {
        // A registration is told in two messages, the status code and then the protocol. The
        // protocol has 15 digits for an Ordem of 1 to 9: fourteen fixed ones and the ordinal, so 2
        // gives 135000000000002. An Ordem of 10 would make it a digit too long.
        prompter_.EsperarMensagem("135");
        prompter_.EsperarMensagem("13500000000000" + std::to_string(Ordem));
    }
};

TEST_F(JanelaCorrecao, JanelaMostraORegistroEConsultaOCTe) {
    // A counter set beforehand gives DBEdit1 something to show: the 3 expected there is OP2.
    DefinirOp2("3");
    QPointer<Tfrmcorrecao> janela = Abrir();
    ASSERT_TRUE(janela);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(janela->isWindow());
    EXPECT_EQ(janela->windowTitle().toStdString(), "correcao");
    EXPECT_EQ(TextoDoMemo(janela->DBMemo1), TextoCorrecao);
    EXPECT_EQ(janela->DBEdit1->text().toStdString(), "3");
    // The order of Presets matters beyond the captions: other tests click them by index, 2 for the
    // volumes and 3 for the driver's CPF.
    const std::pair<QPushButton*, const char*> botoes[] = {{janela->BitBtn6, "Enviar Carta de Correcao"},
                                                           {janela->BitBtn7, "Reimprimir carta enviada"},
                                                           {janela->BitBtn4, "Limpar Texto."},
                                                           {janela->Presets[0], "Texto Livre"},
                                                           {janela->Presets[1], "Motorista"},
                                                           {janela->Presets[2], "QTE Volumes"},
                                                           {janela->Presets[3], "CPF Motorista"}};
    for (const auto& [botao, texto] : botoes) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(botao->text().toStdString(), texto);
        EXPECT_TRUE(botao->isEnabled());
    }
    std::vector<std::string> paginas;
    for (int i = 0; i < janela->PageControl1->count(); ++i)
        paginas.push_back(janela->PageControl1->tabText(i).toStdString());
    EXPECT_EQ(paginas,
              (std::vector<std::string>{"Respostas", "XML Resposta", "Log", "NFe", "Retorno Completo WS", "Dados"}));
    // The record's CT-e is loaded and queried; the window shows nothing of the reply.
    ASSERT_EQ(J().ROZuCTe1().Conhecimentos().Count(), 1);
    EXPECT_EQ(J().ROZuCTe1().Conhecimentos().Items(0).NumID(), Chave());
    // Opening the window is enough to query the CT-e, with no button clicked, and it does so once.
    const std::vector<std::string> consultas = ConsultasRecebidas();
    ASSERT_EQ(consultas.size(), 1u);
    EXPECT_EQ(Elemento(consultas[0], "chCTe"), Chave());
    EXPECT_TRUE(TextoDoMemo(janela->MemoResp).empty());
    EXPECT_TRUE(J().BitBtn16->isEnabled());
    GravarImagem(janela, "correcao");
}

TEST_F(JanelaCorrecao, TextoCurtoNaoEnviaNada) {
    QPointer<Tfrmcorrecao> janela = Abrir();
    ASSERT_TRUE(janela);
    // The text is chosen to tell the two ways of counting apart: its 16 bytes would pass a minimum
    // of 15, its 14 characters do not. A check made on the UTF-8 length would let this letter go.
    Digitar(janela->DBMemo1, "Correção curta");  // 14 characters, 16 bytes
    prompter_.EsperarMensagem("MINIMO 15 CARACTERES P/ JUSTIFICATIVA.");
    janela->BitBtn6->click();
    Aguardar(janela);
    EXPECT_TRUE(EventosRecebidos().empty());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(Op2Gravado(), "(null)");
}

TEST_F(JanelaCorrecao, CartaRegistradaGuardaASequenciaImprimeEFecha) {
    QPointer<Tfrmcorrecao> janela = Abrir();
    ASSERT_TRUE(janela);
    prompter_.EsperarArquivo(TituloEscolha, ArquivoCTe());
    // The arguments run in pairs, the value a prompt proposes and the value typed over it, for the
    // group, the field and the new content; the item comes last. Here the content prompt proposes
    // the letter's text and is answered with a name, and the item typed as 1 leaves as 01.
    EsperarCorrecao("", "moto", "", "xNome", TextoCorrecao, "JOSÉ AÇÃO", "1");
    EsperarRegistro();
    janela->BitBtn6->click();
    // While the letter goes, neither window lets the record or the component change.
    EXPECT_TRUE(janela->Ocupado());
    EXPECT_FALSE(janela->BitBtn6->isEnabled());
    EXPECT_FALSE(janela->DBMemo1->isEnabled());
    EXPECT_FALSE(J().BitBtn16->isEnabled());
    EXPECT_FALSE(J().BitBtn5->isEnabled());  // "&CTE Anterior": the record stays
    // A refused close keeps the window alive until the answer arrives, so the reply still has its
    // memos to be written to.
    EXPECT_FALSE(janela->close());
    Aguardar(janela);
    // The window is hidden but not yet destroyed at this point, which is what allows the memos to
    // be read below. The QPointer turns null by itself once Recolher has let the deletion happen.
    ASSERT_TRUE(janela);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_TRUE(EndsStr(Aceita, TextoDoMemo(janela->MemoResp))) << TextoDoMemo(janela->MemoResp);
    EXPECT_NE(TextoDoMemo(janela->MemoResp).find("<cStat>135</cStat>"), std::string::npos);
    EXPECT_NE(TextoDoMemo(janela->memoRespWS).find("cteRecepcaoEventoResult"), std::string::npos);
    EXPECT_TRUE(J().BitBtn16->isEnabled());
    Recolher();
    EXPECT_TRUE(janela.isNull());

    const std::vector<std::string> eventos = EventosRecebidos();
    ASSERT_EQ(eventos.size(), 1u);
    // The event is checked field by field against what was typed and what the record holds,
    // accents included. The sequence is 1 because OP2 was still NULL when the window opened.
    const std::pair<const char*, std::string> campos[] = {{"tpEvento", "110110"},
                                                          {"nSeqEvento", "1"},
                                                          {"chCTe", Chave()},
                                                          {"CNPJ", CnpjEmpresa},
                                                          {"xCondUso", cte::XCONDUSO_CCE},
                                                          {"grupoAlterado", "moto"},
                                                          {"campoAlterado", "xNome"},
                                                          {"valorAlterado", "JOSÉ AÇÃO"},
                                                          {"nroItemAlterado", "01"}};
    for (const auto& [campo, valor] : campos) {
        SCOPED_TRACE(campo);
        EXPECT_EQ(Elemento(eventos[0], campo), valor);
    }
    // Letter 1 has gone, so the counter holds 2, the sequence of the next one. It is checked in
    // the table and in the open record, because a stale open record could write the old value back
    // at its next save.
    EXPECT_EQ(Op2Gravado(), "2");
    EXPECT_EQ(Nota().FieldByName("OP2").AsString(), "2");

    ASSERT_TRUE(ArquivoExiste(PdfCarta())) << PdfCarta();
    EXPECT_NE(TextoPdf(PdfCarta()).find(PrimeiroProtocolo), std::string::npos);
    // The copy under the CT-e's number must be the same document as the letter named by key, hence
    // the comparison byte by byte.
    const std::string copia = PastaEmpresa("CCE/CCE_CTE 8.PDF");
    ASSERT_TRUE(ArquivoExiste(copia));
    EXPECT_EQ(LerArquivoBytes(copia), LerArquivoBytes(PdfCarta()));
    EXPECT_TRUE(ArquivoExiste(XmlCarta()));
    // One print request, for viewing, comes out of a successful send without a further click.
    ASSERT_EQ(impressao_->Pedidos.size(), 1u);
    EXPECT_EQ(impressao_->Pedidos[0].Tipo, "visualizar");
}

TEST_F(JanelaCorrecao, RecusaDevolveASequenciaEDeixaAJanelaAberta) {
    QPointer<Tfrmcorrecao> janela = Abrir();
    ASSERT_TRUE(janela);
    // The rule replaces the authority's usual registration of the event, so it has to be in place
    // before the click.
    RespostaEvento({{"cStat", 573}, {"xMotivo", "Rejeição: Ação não permitida"}});
    prompter_.EsperarArquivo(TituloEscolha, ArquivoCTe());
    EsperarCorrecao("", "moto", "", "xNome", TextoCorrecao, "JOSÉ", "");
    janela->BitBtn6->click();
    Aguardar(janela);
    Recolher();
    ASSERT_TRUE(janela);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_NE(TextoDoMemo(janela->MemoResp).find("Rejeição: Ação não permitida"), std::string::npos);
    EXPECT_EQ(TextoDoMemo(janela->MemoResp).find(Aceita), std::string::npos);
    EXPECT_EQ(Op2Gravado(), "(null)");
    // The open record is checked besides the table: a sequence left pending there would be stored
    // by whichever save came next.
    EXPECT_TRUE(Nota().FieldByName("OP2").IsNull());
    EXPECT_TRUE(impressao_->Pedidos.empty());
    // The folder may be missing or may exist with nothing in it. The existence test comes first
    // because is_empty throws on a path that does not exist.
    EXPECT_FALSE(fs::exists(PastaEmpresa("CCE")) && !fs::is_empty(PastaEmpresa("CCE")));

    // The record's next save stores no sequence either.
    J().BitBtn12Click();
    EXPECT_EQ(Op2Gravado(), "(null)");

    // A new send in the same window proposes the values of the last one and goes with the same sequence.
    autoridade_.DefinirRegras(nlohmann::json::array());
    prompter_.EsperarArquivo(TituloEscolha, ArquivoCTe());
    EsperarCorrecao("moto", "moto", "xNome", "xNome", "JOSÉ", "JOSÉ", "");
    // The refused event took no protocol, so the letter that now passes still receives the first
    // one, although it is the second event of the test.
    EsperarRegistro();
    janela->BitBtn6->click();
    Aguardar(janela);
    const std::vector<std::string> eventos = EventosRecebidos();
    ASSERT_EQ(eventos.size(), 2u);
    EXPECT_EQ(Elemento(eventos[0], "nSeqEvento"), "1");
    EXPECT_EQ(Elemento(eventos[1], "nSeqEvento"), "1");
    EXPECT_EQ(Op2Gravado(), "2");
}

TEST_F(JanelaCorrecao, DuplicidadeValeComoRegistro) {
    QPointer<Tfrmcorrecao> janela = Abrir();
    ASSERT_TRUE(janela);
    // The authority answers that the event already exists, which means the letter is registered
    // there. The window therefore follows the path of a success: counter moved to 2, PDF and copy
    // written, one print request, window gone.
    RespostaEvento({{"cStat", 631}, {"xMotivo", "Rejeição: Duplicidade de evento"}});
    prompter_.EsperarArquivo(TituloEscolha, ArquivoCTe());
    EsperarCorrecao("", "Obscont", "", "xCampo", TextoCorrecao, TextoCorrecao, "");
    // The code shown is the one received, 631, and is not turned into the 135 of a first
    // registration.
    prompter_.EsperarMensagem("631");
    prompter_.EsperarMensagem("");
    janela->BitBtn6->click();
    Aguardar(janela);
    Recolher();
    EXPECT_TRUE(janela.isNull());
    EXPECT_EQ(Op2Gravado(), "2");
    EXPECT_TRUE(ArquivoExiste(PdfCarta()));
    EXPECT_TRUE(ArquivoExiste(PastaEmpresa("CCE/CCE_CTE 8.PDF")));
    EXPECT_EQ(impressao_->Pedidos.size(), 1u);
}

// The one reading of the answers: registered and linked with an alert (134) is a registration; registered but not
// linked (136) is told and leaves the letter unaccepted, its sequence given back and the window open.
TEST_F(JanelaCorrecao, RegistroComAlertaAceitoESemVinculoNao) {
    // The order of the cases matters. 136 leaves OP2 NULL and no copy on disk, so 134 starts from
    // an untouched record. The other way round, the 2 and the PDF left by 134 would make the
    // checks for 136 fail.
    const struct {
        int cStat;
        bool Aceita;
    } Casos[] = {{136, false}, {134, true}};
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.cStat);
        QPointer<Tfrmcorrecao> janela = Abrir();
        ASSERT_TRUE(janela);
        RespostaEvento({{"cStat", Caso.cStat}});
        prompter_.EsperarArquivo(TituloEscolha, ArquivoCTe());
        EsperarCorrecao("", "Obscont", "", "xCampo", TextoCorrecao, TextoCorrecao, "");
        if (Caso.Aceita) {
            prompter_.EsperarMensagem(std::to_string(Caso.cStat));
            // Just the beginning of the protocol is compared here, so this case does not depend on
            // how many events were answered before it.
            prompter_.EsperarMensagemIniciada("135");
        } else {
            prompter_.EsperarMensagem(MensagemEventoNaoVinculado);
        }
        janela->BitBtn6->click();
        Aguardar(janela);
        Recolher();
        EXPECT_EQ(janela.isNull(), Caso.Aceita);
        EXPECT_EQ(Op2Gravado(), Caso.Aceita ? "2" : "(null)");
        EXPECT_EQ(ArquivoExiste(PastaEmpresa("CCE/CCE_CTE 8.PDF")), Caso.Aceita);
        // After 136 the window is still open and has to be closed before the next round opens
        // another. After 134 the pointer is already null.
        if (janela) janela->close();
        Recolher();
    }
}

// The item of the group and the letter's sequence from OP2: past the tenth letter a warning, and it still goes.
TEST_F(JanelaCorrecao, ItemESequencia) {
    // Op2 and Item are what goes in, the counter before the send and the item typed at the prompt.
    // The rest is what must come out: the sequence and the item in the event, and the counter
    // afterwards, one above the sequence sent.
    struct Caso {
        QVariant Op2;
        const char* Item;
        const char* Sequencia;
        const char* NroItem;
        const char* Op2Depois;
    };
    // With OP2 at 4 and item 2, the event carries sequence 4 and item 02, and OP2 becomes 5.
    // Without a counter the sequence starts at 1, and an item that is not a number, such as abc,
    // goes as 01.
    const Caso casos[] = {
        {QVariant(), "abc", "1", "01", "2"},
        {"", "", "1", "01", "2"},
        {"4", "2", "4", "02", "5"},
        {"11", "1", "11", "01", "12"},
    };
    // Counts letters over the whole test, because the authority's list of events and its protocols
    // keep growing from case to case while OP2 is set anew.
    int ordem = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string("OP2 ") + c.Op2.toString().toStdString() + ", item " + c.Item);
        DefinirOp2(c.Op2);
        fs::remove_all(PastaEmpresa("CTE/CCE"));  // a letter kept past the counter is counted before another goes
        QPointer<Tfrmcorrecao> janela = Abrir();
        ASSERT_TRUE(janela);
        prompter_.EsperarArquivo(TituloEscolha, ArquivoCTe());
        EsperarCorrecao("", "infUnidTransp", "", "qtdRat", TextoCorrecao, "3", c.Item);
        // The warning has its place in the queue after the correction prompts and before the
        // registration messages, so it is raised before the letter goes. The comparison goes
        // through std::string because two const char pointers would be compared by address.
        if (std::string(c.Sequencia) == "11")
            prompter_.EsperarMensagem("NUMERO DE CARTAS DE CORREÇÃO EXCEDIDO P/ ESTA CTE.");
        EsperarRegistro(++ordem);
        janela->BitBtn6->click();
        Aguardar(janela);
        const std::vector<std::string> eventos = EventosRecebidos();
        ASSERT_EQ(eventos.size(), static_cast<size_t>(ordem));
        EXPECT_EQ(Elemento(eventos.back(), "nSeqEvento"), c.Sequencia);
        EXPECT_EQ(Elemento(eventos.back(), "nroItemAlterado"), c.NroItem);
        EXPECT_EQ(Op2Gravado(), c.Op2Depois);
    }
}

// The CT-e's processed file (authorized in production, the environment the settings tab shows) lies only under the
// name it was set aside under, in the folder's place aside: the window finds it there as the kept answers are found,
// loads it and queries it, instead of saying that the file is not there.
TEST_F(JanelaCorrecao, CTeAfastadoEhAchado) {
    J().rgTipoAmb->SetItemIndex(0);
    const std::string servicos = J().ROZuCTe1().Configuracoes().Arquivos().IniServicos();
    // The production services are appended to the existing file and point at the test authority,
    // so the query made in production is still answered locally. The old content is read in full
    // before the file is written again.
    GravarArquivoTexto(servicos, LerArquivoBytes(servicos) + TextoServicosCTeTesteProducao(autoridade_.Url("")));
    std::string chave;
    const std::string autorizado = GravarCTe(
        "producao-cte.xml", 8, [](cte::TCTe& c) { c.ide.tpAmb = taProducao; }, true, &chave);
    // The set-aside name and the lookup both rest on the record's key, so the production document
    // must carry the same one. If it did not, the test would be looking for another CT-e.
    ASSERT_EQ(chave, Chave());
    const std::string aParte = PastaCTe() + "A_PARTE/" + Chave() + "/";
    fs::create_directories(aParte);
    // The name is made of the key, the protocol of document 8 and the usual suffix. The window has
    // to report this very path as the file it loaded.
    const std::string afastado = aParte + Chave() + "-" + ProtocoloDe(8) + "-cte.xml";
    fs::rename(autorizado, afastado);
    // With the processed file moved by the rename and this one removed, neither usual place can
    // satisfy the search and the copy set aside is what remains to be found.
    fs::remove(ArquivoCTe());
    QPointer<Tfrmcorrecao> janela = Abrir();
    ASSERT_TRUE(janela);
    ASSERT_EQ(J().ROZuCTe1().Conhecimentos().Count(), 1);
    EXPECT_EQ(J().ROZuCTe1().Conhecimentos().Items(0).NomeArq, afastado);
    const std::vector<std::string> consultas = ConsultasRecebidas();
    ASSERT_EQ(consultas.size(), 1u);
    EXPECT_EQ(Elemento(consultas[0], "chCTe"), Chave());
}

TEST_F(JanelaCorrecao, SemChaveAJanelaPedeAChave) {
    banco_.Conexao().Executar("UPDATE `notassai` SET `Chave_acesso` = NULL WHERE `NotaFiscal` = '8'");
    IrPara("8");
    // A nullopt answer is a prompt that was cancelled. Without a key there is nothing to load, so
    // Abrir gives no window and the authority is not asked anything.
    prompter_.EsperarPergunta("CHAVE DE ACESSO", "Chave da NF-e", "", std::nullopt);
    prompter_.EsperarMensagem("NECESSARIO INCLUIR A CHAVE DE ACESSO.");
    EXPECT_EQ(Abrir(), nullptr);
    EXPECT_TRUE(ConsultasRecebidas().empty());

    // The key typed finds the CT-e file whatever the case of its name, and the CT-e is queried.
    const std::string caminhoMaiusculo = PastaCTe() + Chave() + "-CTe.XML";
    fs::rename(ArquivoCTe(), caminhoMaiusculo);
    prompter_.EsperarPergunta("CHAVE DE ACESSO", "Chave da NF-e", "", Chave());
    QPointer<Tfrmcorrecao> janela = Abrir();
    ASSERT_TRUE(janela);
    // The typed key goes into the open record as well, not just into the search for the file.
    EXPECT_EQ(Nota().FieldByName("Chave_acesso").AsString(), Chave());
    ASSERT_EQ(J().ROZuCTe1().Conhecimentos().Count(), 1);
    EXPECT_EQ(J().ROZuCTe1().Conhecimentos().Items(0).NomeArq, caminhoMaiusculo);
    const std::vector<std::string> consultas = ConsultasRecebidas();
    // The list covers both attempts, so a single query also shows that the cancelled one sent
    // none.
    ASSERT_EQ(consultas.size(), 1u);
    EXPECT_EQ(Elemento(consultas[0], "chCTe"), Chave());
}

// The key pasted at the prompt of a record without one, as a copy brings it (a line break, a no-break space after it):
// the CT-e of the key itself is found and queried, and "GRAVAR" stores the key's 44 digits.
TEST_F(JanelaCorrecao, ChaveColadaNaPerguntaGravadaComoLida) {
    // The two endings differ in kind: CR LF is plain ASCII white space, while the no-break space
    // is outside ASCII and takes two bytes in UTF-8. A trim that knows just the ASCII blanks would
    // leave the second one stuck to the key.
    const std::pair<const char*, std::string> coladas[] = {{"CR LF after", Chave() + "\r\n"},
                                                           {"a no-break space after", Chave() + "\u00a0"}};
    for (const auto& [caso, colada] : coladas) {
        SCOPED_TRACE(caso);
        // The previous round ends by storing the key, so it is cleared again, otherwise the prompt
        // would not appear.
        banco_.Conexao().Executar("UPDATE `notassai` SET `Chave_acesso` = NULL WHERE `NotaFiscal` = '8'");
        IrPara("8");
        prompter_.EsperarPergunta("CHAVE DE ACESSO", "Chave da NF-e", "", colada);
        QPointer<Tfrmcorrecao> janela = Abrir();
        ASSERT_TRUE(janela);
        ASSERT_EQ(J().ROZuCTe1().Conhecimentos().Count(), 1);
        EXPECT_EQ(J().ROZuCTe1().Conhecimentos().Items(0).NumID(), Chave());
        // Queries pile up over the rounds, so the last one is the one this round made.
        EXPECT_EQ(Elemento(ConsultasRecebidas().back(), "chCTe"), Chave());
        janela->close();
        Recolher();
        ClicarComMouse(J().BitBtn12);
        EXPECT_FALSE(Nota().Alterado());
        // Reads the stored bytes, where a leftover line break or no-break space after the 44
        // digits would show.
        EXPECT_EQ(BytesNota("8", "Chave_acesso"), Chave());
    }
}

// The key typed at the prompt, a line break after it, is CT-e 9's: the letter is refused naming that record, nothing
// is queried or sent, and the key stays typed in the record's box, as it is read (without the line break), not stored.
TEST_F(JanelaCorrecao, ChaveDeOutroRegistroRecusada) {
    banco_.Conexao().Executar("UPDATE `notassai` SET `Chave_acesso` = NULL WHERE `NotaFiscal` = '8'");
    // The key is taken off record 8 before it is given to record 9, so that when the prompt is
    // answered record 9 is the one that holds it.
    Inserir("notassai", {{"NotaFiscal", "9"},
                         {"Saida", "X"},
                         {"Serie", "1"},
                         {"Chave_acesso", QString::fromStdString(Chave())},
                         {"Protocolo", "135000000000009"},
                         {"Enviada", 1}});
    IrPara("8");
    // The insert sets no INDEX, so it is read back from the row: the refusal quotes it as the
    // record number.
    const std::string registro = ColunaNota("9", "INDEX").toString().toStdString();
    prompter_.EsperarPergunta("CHAVE DE ACESSO", "Chave da NF-e", "", Chave() + "\n");
    prompter_.EsperarMensagem("A carta de correção não foi enviada: a chave " + Chave() +
                              " já é do CT-e 9 da série 1 (registro " + registro +
                              ", autorizado); cada chave guarda um só CT-e. Corrija a chave do CT-e 8.");
    EXPECT_EQ(Abrir(), nullptr);
    EXPECT_TRUE(ConsultasRecebidas().empty());
    EXPECT_TRUE(EventosRecebidos().empty());
    // The open record and the table must differ here: the key stays in the box for the clerk to
    // correct, while the stored column is still NULL.
    EXPECT_EQ(Nota().FieldByName("Chave_acesso").AsString(), Chave());
    EXPECT_TRUE(ColunaNota("8", "Chave_acesso").isNull());
}

TEST_F(JanelaCorrecao, CpfMotoristaPerguntaONomeEEnviaOCpf) {
    QPointer<Tfrmcorrecao> janela = Abrir();
    ASSERT_TRUE(janela);
    prompter_.EsperarPergunta("Motorista:", "Nome", "", "12345678909");
    prompter_.EsperarArquivo(TituloEscolha, ArquivoCTe());
    // The preset has already filled in the group, the field and the CPF just typed, so the prompts
    // propose the same values they are answered with.
    EsperarCorrecao("moto", "moto", "CPF", "CPF", "12345678909", "12345678909", "");
    EsperarRegistro();
    // The preset starts the send by itself once its question is answered; BitBtn6 is not clicked
    // in this test.
    janela->Presets[3]->click();
    Aguardar(janela);
    const std::vector<std::string> eventos = EventosRecebidos();
    ASSERT_EQ(eventos.size(), 1u);
    EXPECT_EQ(Elemento(eventos[0], "grupoAlterado"), "moto");
    EXPECT_EQ(Elemento(eventos[0], "campoAlterado"), "CPF");
    EXPECT_EQ(Elemento(eventos[0], "valorAlterado"), "12345678909");
}

TEST_F(JanelaCorrecao, PresetCanceladoNaoEnvia) {
    QPointer<Tfrmcorrecao> janela = Abrir();
    ASSERT_TRUE(janela);
    prompter_.EsperarPergunta("Quantidade correta:", "Volumes", "", std::nullopt);
    janela->Presets[2]->click();
    // The preset sets the group and the field before it asks for the quantity, so they remain
    // after the cancel. The next send shows this by proposing infUnidTransp as the group.
    EXPECT_EQ(janela->VGRUPO, "infUnidTransp");
    EXPECT_EQ(janela->VCAmpo, "qtdRat");
    prompter_.EsperarArquivo(TituloEscolha, ArquivoCTe());
    prompter_.EsperarPergunta("Grupo a ser Corrigido:", "Grupo", "infUnidTransp", std::nullopt);
    janela->BitBtn6->click();
    Aguardar(janela);
    EXPECT_TRUE(EventosRecebidos().empty());
    // The cancelled preset left no quantity behind: the content is still the letter's own text.
    EXPECT_EQ(janela->vconteudo, TextoCorrecao);
    EXPECT_TRUE(Nota().FieldByName("OP2").IsNull());
}

TEST_F(JanelaCorrecao, XmlDeOutroCTeERecusado) {
    std::string outra;
    // Document number 9 gets a key of its own, and the key is what the window compares with the
    // record's. The refusal comes straight after the file choice, so no correction prompt is
    // queued.
    const std::string arquivo = GravarCTe(
        "outro-cte.xml", 9, [](cte::TCTe& c) { c.ide.tpAmb = taHomologacao; }, true, &outra);
    QPointer<Tfrmcorrecao> janela = Abrir();
    ASSERT_TRUE(janela);
    prompter_.EsperarArquivo(TituloEscolha, arquivo);
    prompter_.EsperarMensagem("O XML escolhido não é o do CT-e atual. Nada foi enviado.\nChave do XML escolhido: " +
                              outra + "\nChave do CT-e atual: " + Chave());
    janela->BitBtn6->click();
    Aguardar(janela);
    EXPECT_TRUE(EventosRecebidos().empty());
    EXPECT_TRUE(Nota().FieldByName("OP2").IsNull());
    EXPECT_TRUE(janela->isVisible());
}

// The authority registers letter 1, then the COMMIT of the record's counter runs with its reply lost or never
// arrives, new logins refused a few seconds: the clerk is told that letter 1 was registered, with its protocol, and
// the window stays open. At the next click the letter is counted from what was kept and the clerk, told so, declines
// another: nothing goes. The click after that is another letter: it goes as letter 2. The authority received one
// letter per intention, and the kept letters keep their protocols.
TEST_F(JanelaCorrecao, CartaRegistradaSeguidaAposFalhaDoEnlace) {
    constexpr int Recusa = 3;  // seconds the server refuses new sessions after the loss
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    // A copy by value, taken before any relinking, so the direct parameters are still at hand when
    // the connection has to be put back.
    const TParametrosConexao direta = conexao.Parametros();
    // Looks up the kept answer by key, environment, event type and sequence, and gives its
    // protocol. When no answer matches it gives an empty text, which fails the comparison with the
    // expected protocol.
    const auto protocoloGuardado = [&](int Sequencia) {
        const auto guardado = RespostaGuardada(
            XmlCarta(Sequencia),
            {Chave(), J().ROZuCTe1().Configuracoes().WebServices().Ambiente, "110110", Sequencia, true});
        return guardado ? guardado->nProt : "";
    };
    // Runs on through the loop because the authority does not restart its protocols: the first
    // case registers letters 1 and 2, the second 3 and 4.
    int ordem = 0;
    for (const TCommitPerdido& c : CommitsPerdidos(Recusa)) {
        SCOPED_TRACE(c.Descricao);
        DefinirOp2(QVariant());
        // Clearing the counter alone would not do: letters kept by the previous case would be
        // counted again, and this one would not start at sequence 1.
        fs::remove_all(PastaEmpresa("CTE/CCE"));
        const size_t antes = EventosRecebidos().size();
        QPointer<Tfrmcorrecao> janela = Abrir();
        ASSERT_TRUE(janela);
        const TRetransmissor retransmissor(c.Falha);
        // The link is changed after the window has opened, so the loading is done over the direct
        // connection and the fault meets the send.
        Religar(conexao, retransmissor.Atraves(direta));
        prompter_.EsperarArquivo(TituloEscolha, ArquivoCTe());
        EsperarCorrecao("", "moto", "", "xNome", TextoCorrecao, "JOSÉ", "");
        EsperarRegistro(++ordem);
        const std::string primeiro = "13500000000000" + std::to_string(ordem);
        prompter_.EsperarErro(
            "Enviar Carta de Correcao: A carta de correção 1 do CT-e 8 foi registrada na SEFAZ "
            "(protocolo " +
            primeiro +
            "), mas não foi possível gravá-lo no banco de dados: clique em Enviar Carta de "
            "Correcao de novo para concluir.");
        janela->BitBtn6->click();
        Aguardar(janela);
        ASSERT_TRUE(janela);
        EXPECT_TRUE(janela->isVisible());

        // Waits out the refusal with half a second to spare, 3500 ms, so the next click can log in
        // again. qWait keeps the event loop running meanwhile.
        QTest::qWait(Recusa * 1000 + 500);
        const std::string pergunta = "A carta de correção 1 do CT-e 8 foi registrada na SEFAZ (protocolo " + primeiro +
                                     ") e está gravada. Enviar outra carta de correção para este CT-e?";
        // The question is answered no. The counter still reaches 2, because the kept letter is
        // counted before the question is settled, and the number of events received stays the
        // same.
        prompter_.EsperarConfirmacao(pergunta, false);
        janela->BitBtn6->click();
        Aguardar(janela);
        EXPECT_EQ(EventosRecebidos().size(), antes + 1);
        EXPECT_EQ(Op2Gravado(), "2");
        EXPECT_EQ(protocoloGuardado(1), primeiro);

        // Told once, the clerk's next click is another letter.
        prompter_.EsperarArquivo(TituloEscolha, ArquivoCTe());
        EsperarCorrecao("moto", "moto", "xNome", "xNome", "JOSÉ", "JOSÉ", "");
        EsperarRegistro(++ordem);
        janela->BitBtn6->click();
        Aguardar(janela);
        Recolher();
        const std::vector<std::string> eventos = EventosRecebidos();
        ASSERT_EQ(eventos.size(), antes + 2);
        EXPECT_EQ(Elemento(eventos[antes], "nSeqEvento"), "1");
        EXPECT_EQ(Elemento(eventos[antes + 1], "nSeqEvento"), "2");
        EXPECT_EQ(Op2Gravado(), "3");
        EXPECT_EQ(protocoloGuardado(1), primeiro);
        EXPECT_EQ(protocoloGuardado(2), "13500000000000" + std::to_string(ordem));
        // Goes back to the direct link while the relay still exists. It is destroyed at the end of
        // this round, and the next one begins by writing to the database.
        Religar(conexao, direta);
    }
}

TEST_F(JanelaCorrecao, FalhaDeEnvioMostraOErroEDevolveASequencia) {
    // Starting from 2 instead of NULL shows that the sequence given back is the previous value: it
    // must be neither cleared nor left at 3.
    DefinirOp2("2");
    QPointer<Tfrmcorrecao> janela = Abrir();
    ASSERT_TRUE(janela);
    // The rule matches the action of the event service and answers it with HTTP 500, whose body
    // must appear at the end of the error told to the clerk.
    autoridade_.DefinirRegras(nlohmann::json::array(
        {{{"match", {{"action", "cteRecepcaoEvento"}}}, {"status", 500}, {"body", "falha interna"}}}));
    prompter_.EsperarArquivo(TituloEscolha, ArquivoCTe());
    EsperarCorrecao("", "moto", "", "xNome", TextoCorrecao, "JOSÉ", "");
    prompter_.EsperarErro("Enviar Carta de Correcao: Erro Interno: 0\r\nErro HTTP: 500\r\nURL: " +
                          autoridade_.Url("/CTe_SP_H/RecepcaoEvento") + "\r\n\r\nfalha interna");
    janela->BitBtn6->click();
    Aguardar(janela);
    // One request arrived, so the failed send was not repeated on its own.
    EXPECT_EQ(EventosRecebidos().size(), 1u);
    EXPECT_EQ(Nota().FieldByName("OP2").AsString(), "2");
    EXPECT_EQ(Op2Gravado(), "2");
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(impressao_->Pedidos.empty());
}

TEST_F(JanelaCorrecao, ReimpressaoDaCartaGuardada) {
    QPointer<Tfrmcorrecao> janela = Abrir();
    ASSERT_TRUE(janela);
    prompter_.EsperarArquivo(TituloEscolha, ArquivoCTe());
    EsperarCorrecao("", "moto", "", "xNome", TextoCorrecao, "JOSÉ AÇÃO", "");
    EsperarRegistro();
    janela->BitBtn6->click();
    Aguardar(janela);
    ASSERT_TRUE(ArquivoExiste(XmlCarta()));
    // With the PDF gone, finding it again after the reprint proves that it was rebuilt from the
    // kept XML.
    fs::remove(PdfCarta());

    janela = ReimprimirCarta();
    ASSERT_TRUE(janela);
    ASSERT_TRUE(ArquivoExiste(PdfCarta()));
    const std::string texto = TextoPdf(PdfCarta());
    EXPECT_NE(texto.find(PrimeiroProtocolo), std::string::npos) << texto;
    EXPECT_EQ(impressao_->Pedidos.size(), 2u);
    // The last entry of the log is the message with the chosen path, so the file dialog is the one
    // before it. Its line also fixes the starting folder and the filter offered.
    EXPECT_EQ(prompter_.Registro.at(prompter_.Registro.size() - 2),
              "arquivo: Selecione a CCe | " + estacao_.Instalacao() + " | *.XML|*.XML | xml");
    EXPECT_TRUE(janela->isVisible());
}

// The CT-e file holding further documents after the record's CT-e: showing the window, sending the letter and
// reprinting it take that first CT-e and read no other, so a second one that could not be read stops nothing.
TEST_F(JanelaCorrecao, ArquivoDeVariosCTeSoOPrimeiroLido) {
    // The unreadable document is put after the good one, so any step that went on past the first
    // CT-e would stumble on it.
    GravarArquivoTexto(ArquivoCTe(), ComCTeIlegivelDepois(LerArquivoBytes(ArquivoCTe())));
    QPointer<Tfrmcorrecao> janela = Abrir();
    ASSERT_TRUE(janela);
    ASSERT_EQ(J().ROZuCTe1().Conhecimentos().Count(), 1);
    EXPECT_EQ(J().ROZuCTe1().Conhecimentos().Items(0).NumID(), Chave());
    prompter_.EsperarArquivo(TituloEscolha, ArquivoCTe());
    EsperarCorrecao("", "moto", "", "xNome", TextoCorrecao, "JOSÉ AÇÃO", "");
    EsperarRegistro();
    janela->BitBtn6->click();
    Aguardar(janela);
    const std::vector<std::string> eventos = EventosRecebidos();
    ASSERT_EQ(eventos.size(), 1u);
    EXPECT_EQ(Elemento(eventos[0], "chCTe"), Chave());
    fs::remove(PdfCarta());

    janela = ReimprimirCarta();
    ASSERT_TRUE(janela);
    ASSERT_EQ(J().ROZuCTe1().Conhecimentos().Count(), 1);
    ASSERT_TRUE(ArquivoExiste(PdfCarta()));
    EXPECT_NE(TextoPdf(PdfCarta()).find(PrimeiroProtocolo), std::string::npos);
}

// The letter's text is the letter's: emptied, the record keeps the observation its authorized document carries.
TEST_F(JanelaCorrecao, LimparTextoEsvaziaSoOMemo) {
    QPointer<Tfrmcorrecao> janela = Abrir();
    ASSERT_TRUE(janela);
    janela->BitBtn4->click();
    EXPECT_TRUE(TextoDoMemo(janela->DBMemo1).empty());
    // Emptying the memo must not put the dataset into edit mode, although the memo shows the
    // OPCIONAL field. If it did, a later save could store the blank text over the observation.
    EXPECT_EQ(Nota().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Nota().FieldByName("OPCIONAL").AsString(), TextoCorrecao);
}

}  // namespace
