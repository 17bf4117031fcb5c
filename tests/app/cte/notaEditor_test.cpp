#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include "EditorCteFixture.h"
#include "RetransmissorBanco.h"
#include "app/CliqueMouse.h"
#include "app/ExclusaoAposFalha.h"
#include "app/JanelasTeste.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/GradeDados.h"
#include "app/base/SeletoresCte.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "platform/rtl/TextUtil.h"

namespace {

// "&Incluir CTE" stores a new record at once: the highest number + 1 (7, 1, 2 stored in that order give 8), the
// company's and nota.ini's defaults, today's dates; the action is logged, the grid attached again. The nature
// from nota.ini goes whole, as the nature box shows it.
TEST_F(EditorCte, IncluirGravaONovoRegistroComPadroes) {
    const std::string natureza = NaturezaTeste;
    Executar(
        "INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie) VALUES ('7', 'X', '57', '1'), ('1', 'X', '57', '1'), "
        "('2', 'X', '57', '1')");
    Abrir();
    J().BitBtn4->click();
    const std::pair<const char*, std::string> colunas[] = {
        {"PRedBC", "AGUARDANDO"},
        {"OP4", "57"},
        {"Saida", "X"},
        {"Entrada", ""},
        {"CODPAIS", "1058"},
        {"PAIS", "Brasil"},
        {"Campo5", empresa_},
        {"Campo2", "RNTRC-77"},
        {"PlacaVeiculo", "ABC1D23"},
        {"UFveiculo", "MG"},
        {"Serie", "1"},
        {"NaturezaOp", natureza},
        {"Cfop", "5353"},
        {"CondicaoPag", "A VISTA"},
        {"tipopag", "Dinheiro"},
        {"REPRES_PED", "0 - Normal"},
        {"Simplesnacional", "1"},
        {"DataEmissao", "2030-10-01"},
        {"DataSaidaEntrada", "2030-10-01"},
    };
    for (const auto& [campo, valor] : colunas) {
        SCOPED_TRACE(campo);
        EXPECT_EQ(Coluna("8", campo), valor);
    }
    EXPECT_EQ(UltimaLinhaLog(), "CTE Incluido 8 User u 01/10/2030 14:05:09");
    EXPECT_EQ(UltimaLinhaMemo(), "CTE Incluido 8 u");
    EXPECT_EQ(Nota().FieldByName("NotaFiscal").AsString(), "8");
    EXPECT_EQ(Nota().State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(Nota().Filtered());
    EXPECT_EQ(J().Edit1->text(), "8");
    EXPECT_EQ(J().EditNotaFiscal->text(), "8");
    EXPECT_EQ(J().DBEdit25->text(), "AGUARDANDO");
    EXPECT_EQ(J().combobox1->currentText().toStdString(), natureza);
    EXPECT_EQ(J().modeloItens->Fonte().Name, "dtsitensnota");
    EXPECT_FALSE(J().Modulo().zconection_talvi.EmTransacao());
}

// A NATOP of nota.ini longer than the CT-e's 60 characters is never cut: the new CT-e is stored without a nature,
// and the clerk told where to change it.
TEST_F(EditorCte, IncluirSemNaturezaQueNaoCabe) {
    const std::string longa = "5353 Prestação de serviço de transporte a estabelecimento comercial";
    GravarNota(chave::NATOP, longa);
    Abrir();
    prompter_.EsperarMensagem("O CT-e 1 foi incluído sem estes valores, que não cabem nele:\n- NATOP de nota.ini: \"" +
                              longa +
                              "\" tem 67 caracteres, e a caixa \"NaturezaOp\" do CT-e aceita no máximo 60. Corrija "
                              "NATOP de nota.ini para os próximos CT-e e preencha a caixa \"NaturezaOp\" deste.");
    J().BitBtn4->click();
    EXPECT_EQ(Coluna("1", "NaturezaOp"), "");
    EXPECT_EQ(J().combobox1->currentText().toStdString(), "");
}

// The next number follows the company's own CT-e of the series, those loaded from their XML too, and never goes
// back, even when the records are deleted; an empty table starts at 1. Entry invoices, other series and the CT-e whose
// key names another issuer never move it (a CT-e without a key is the company's, whoever its carrier columns name); a
// number one of them holds is passed over with a line naming the row.
TEST_F(EditorCte, ProximoNumero) {
    Abrir();
    // Keys of CT-e 90 and 92 (the company's own and another carrier's), of another carrier's CT-e 5000 and of the
    // supplier's invoice 47671.
    const std::string chaveCTe90 = "31300912345678000195570010000000901000000900";
    const std::string chaveOutro = "31300999888777000166570010000000921000000920";
    const std::string chaveOutro5000 = "31300999888777000166570010000050001000050000";
    const std::string chaveEntrada = "31300911222333000181550010000476711000476710";
    const std::string proprio1 = "(101, '1', 'X', NULL, '57', '1', NULL, NULL, 'Cliente Ação')";
    const std::string proprioSerie2 = "(102, '300', 'X', NULL, '57', '2', NULL, '12345678000195', 'Cliente')";
    const std::string entrada = "(103, '47671', '', 'N', '55', '1', '" + chaveEntrada + "', NULL, 'Fornecedor')";
    const std::string outro =
        "(104, '5000', 'X', '', '57', '1', '" + chaveOutro5000 + "', '99.888.777/0001-66', 'Remetente')";
    // No key: the company's own, whoever its carrier columns name (a hired truck's owner, a loader's issuer).
    const std::string semChave = "(104, '5000', 'X', '', '57', '1', ' ', '99.888.777/0001-66', 'Remetente')";
    const std::string outroEntrada = "(105, '6000', NULL, 'C', '57', '1', '" + chaveOutro + "', NULL, 'Remetente')";
    const std::string xml90 = "(106, '90', 'X', '', '57', '1', '" + chaveCTe90 + "', '12345678000195', 'Cliente')";
    const std::string outro92 = "(107, '92', 'X', '', '57', '1', '" + chaveOutro + "', '99888777000166', 'Remetente')";
    const std::string entrada93 = "(108, '93', '', 'N', '55', '1', '" + chaveEntrada + "', NULL, 'Fornecedor')";
    const struct {
        std::vector<std::string> linhas;
        std::string esperado;
        std::vector<std::string> pulados;
    } casos[] = {
        {{}, "1", {}},
        {{proprio1, proprioSerie2, entrada, outro, outroEntrada}, "2", {}},
        {{proprio1, entrada, outro, outroEntrada, xml90}, "91", {}},
        {{proprio1, outro92, entrada93},
         "94",
         {"CTE 92 pulado: o número já é do registro 107 da tabela notassai (modelo 57, série 1, CNPJ "
          "99888777000166, Remetente)",
          "CTE 93 pulado: o número já é do registro 108 da tabela notassai (modelo 55, série 1, CNPJ "
          "11222333000181, Fornecedor)"}},
        {{}, "95", {}},
        {{proprio1, semChave}, "5001", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        Executar("DELETE FROM notassai");
        for (const std::string& linha : c.linhas)
            Executar(
                "INSERT INTO notassai (`INDEX`, NotaFiscal, Saida, Entrada, OP4, Serie, Chave_acesso, "
                "`Cnpj/CpfTRANSP`, RazaoSocial) VALUES " +
                linha);
        const size_t antes = LinhasLog().size();
        J().BitBtn4->click();
        EXPECT_EQ(Coluna(c.esperado, "PRedBC"), "AGUARDANDO");
        std::vector<std::string> esperadas;
        for (const std::string& pulado : c.pulados) esperadas.push_back(pulado + " User u 01/10/2030 14:05:09");
        esperadas.push_back("CTE Incluido " + c.esperado + " User u 01/10/2030 14:05:09");
        const std::vector<std::string> linhas = LinhasLog();
        EXPECT_EQ(std::vector<std::string>(linhas.begin() + std::min(antes, linhas.size()), linhas.end()), esperadas);
    }
}

// A failure after the transaction began (here the action log cannot be created) drops the new row and rolls the
// transaction back.
TEST_F(EditorCte, IncluirQueFalhaDesfazTudo) {
    Executar("INSERT INTO notassai (NotaFiscal, Saida) VALUES ('1', 'X')");
    Abrir();
    GravarNota(chave::Transferirxml, "SIM");
    GravarNota(chave::CAMINHOTRANSFXML, estacao_.Base() + "/nao-existe/");
    std::string falha;
    try {
        J().Loglocal("teste");
    } catch (const std::exception& e) {
        falha = e.what();
    }
    ASSERT_FALSE(falha.empty());
    prompter_.EsperarErro("Incluir CTE: " + falha);
    J().BitBtn4->click();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM notassai"), "1");
    EXPECT_EQ(Nota().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Nota().RecordCount(), 1);
    EXPECT_FALSE(J().Modulo().zconection_talvi.EmTransacao());
    EXPECT_EQ(J().modeloItens->Fonte().Name, "dtsitensnota");
}

// The link fails at the new record's COMMIT, in turn: after the server stored it (its reply lost), and before the
// server ran it. Either way the clerk is told that it is not known whether the record was stored, and the window
// reads the records again and shows the one the server holds: the new one when it was stored, never one that was
// not. No second record is made for it.
TEST_F(EditorCte, IncluirComOCommitSemResposta) {
    struct Caso {
        const char* Descricao;
        TFalhaEnlace Falha;
        std::string Numero;     // the new record's number
        std::string Guardados;  // records of that number on the server
        std::string Mostrado;   // the record the window shows
    };
    const Caso casos[] = {
        {"stored, its reply lost", {.Marca = "COMMIT", .Inteira = true}, "8", "1", "8"},
        {"never run", {.FecharEm = "COMMIT", .Inteira = true}, "9", "0", "8"},
    };
    Executar("INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie) VALUES ('7', 'X', '57', '1')");
    Abrir();
    TConexaoBanco& conexao = J().Modulo().zconection_talvi;
    const TParametrosConexao direta = conexao.Parametros();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Descricao);
        TRetransmissor retransmissor(c.Falha);
        Religar(conexao, retransmissor.Atraves(direta));
        prompter_.EsperarErro("Incluir CTE: A conexão com o servidor de banco de dados " +
                              conexao.Parametros().Servidor() +
                              " caiu depois que a gravação foi enviada: não se sabe se ela foi feita. A conexão foi "
                              "refeita e a gravação não foi repetida; confira os dados antes de gravar de novo.");
        J().BitBtn4->click();
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM notassai WHERE NotaFiscal = '" + c.Numero + "'"), c.Guardados);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM notassai"), "2");
        EXPECT_EQ(Nota().RecordCount(), 2);
        EXPECT_EQ(Nota().FieldByName("NotaFiscal").AsString(), c.Mostrado);
        EXPECT_EQ(J().Edit1->text().toStdString(), c.Mostrado);
        EXPECT_EQ(Nota().State(), TDataSetState::dsBrowse);
        EXPECT_FALSE(conexao.EmTransacao());
        EXPECT_EQ(J().modeloItens->Fonte().Name, "dtsitensnota");
    }
    Religar(conexao, direta);
}

// Typing puts the record into editing and the move stores it (seen on another connection); the grid shows the
// lines of the record now current; on the last record "&Proxima CTE" stays and still logs.
TEST_F(EditorCte, NavegarGravaOQueFoiDigitado) {
    Executar("INSERT INTO notassai (NotaFiscal, Saida) VALUES ('1', 'X'), ('2', 'X')");
    Executar(
        "INSERT INTO itensnota (NumNota, LocalEstoque, Cor) VALUES ('1', '101', 'K1'), ('2', '201', 'K2'), "
        "('2', '202', 'K3')");
    Abrir();
    EXPECT_EQ(J().EditNotaFiscal->text(), "2");
    J().BitBtn5->click();
    EXPECT_EQ(J().EditNotaFiscal->text(), "1");
    EXPECT_EQ(UltimaLinhaLog(), "Usando CTE 1 User u 01/10/2030 14:05:09");
    EXPECT_EQ(UltimaLinhaMemo(), "Usando CTE 1 u");
    ASSERT_EQ(J().dbgriditens->model()->rowCount(), 1);
    EXPECT_EQ(CelulaGrade(0, "Num NF"), "101");

    Digitar(J().EditRazaoSocial, "Transportes Ação Ltda");
    EXPECT_EQ(Nota().State(), TDataSetState::dsEdit);
    J().BitBtn3->click();
    EXPECT_EQ(Coluna("1", "RazaoSocial"), "Transportes Ação Ltda");
    EXPECT_EQ(J().Edit1->text(), "2");
    ASSERT_EQ(J().dbgriditens->model()->rowCount(), 2);
    EXPECT_EQ(CelulaGrade(0, "Num NF"), "201");
    EXPECT_EQ(CelulaGrade(1, "CHAVE NFE"), "K3");

    J().BitBtn3->click();
    EXPECT_EQ(J().EditNotaFiscal->text(), "2");
    EXPECT_EQ(UltimaLinhaLog(), "Usando CTE 2 User u 01/10/2030 14:05:09");
}

// A line's "Num NF" typed into its cell and left open, then "&CTE Anterior", "&Proxima CTE" or "&Gravar": the number
// is stored in that line, and every other line stays as it was; Qt is never handed an editor its view does not hold.
// The lines have their NF-e key and weights, as a save keeps and adds up only such lines.
TEST_F(EditorCte, LinhaDigitadaSemEnterGravadaPorCadaBotao) {
    Executar("INSERT INTO notassai (NotaFiscal, Saida) VALUES ('1', 'X'), ('2', 'X')");
    Executar(
        "INSERT INTO itensnota (NumNota, LocalEstoque, Cor, QteComprada, QteVendida) VALUES ('1', '101', 'K1', '1', "
        "'1'), ('2', '201', 'K2', '1', '1'), ('2', '202', 'K3', '1', '1'), ('1', '102', 'K4', '1', '1')");
    Abrir();
    const struct {
        QPushButton* Botao;
        const char* Digitado;
        const char* Antes;
        const char* Linhas;  // each line's record, number and key as stored, in the order they were added
    } casos[] = {
        {J().BitBtn5, "2020", "202", "1 101 K1,2 201 K2,2 2020 K3,1 102 K4"},
        {J().BitBtn3, "1010", "102", "1 101 K1,2 201 K2,2 2020 K3,1 1010 K4"},
        {J().BitBtn5, "2021", "2020", "1 101 K1,2 201 K2,2 2021 K3,1 1010 K4"},
        {J().BitBtn12, "1011", "1010", "1 101 K1,2 201 K2,2 2021 K3,1 1011 K4"},
        {J().BitBtn3, "1012", "1011", "1 101 K1,2 201 K2,2 2021 K3,1 1012 K4"},
    };
    const TAvisosQt avisos;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Digitado);
        const int linha = 1;
        ASSERT_EQ(CelulaGrade(linha, "Num NF"), c.Antes);
        DigitarNaGrade(linha, "Num NF", c.Digitado);
        ClicarComMouse(c.Botao);
        QApplication::processEvents();
        EXPECT_EQ(
            Contar("SELECT GROUP_CONCAT(CONCAT_WS(' ', NumNota, LocalEstoque, Cor) ORDER BY ITEM) FROM itensnota"),
            c.Linhas);
    }
    EXPECT_EQ(avisos.Contar("editor that does not belong to this view"), 0);
}

// A line's "Num NF" typed and left open, then "&Gravar", which another line's weight makes fail: nothing is stored,
// and the number waits in its line. The weight mended the same way, a second "&Gravar" stores both.
TEST_F(EditorCte, LinhaDigitadaSemEnterFicaQuandoAGravacaoFalha) {
    Executar("INSERT INTO notassai (NotaFiscal, Saida) VALUES ('2', 'X')");
    Executar(
        "INSERT INTO itensnota (NumNota, LocalEstoque, Cor, QteComprada, QteVendida) VALUES ('2', '201', 'K2', "
        "'1,2x', '1'), ('2', '202', 'K3', '1', '1')");
    Abrir();
    const auto linhas = [this] {
        return Contar("SELECT GROUP_CONCAT(CONCAT_WS(' ', LocalEstoque, QteComprada) ORDER BY ITEM) FROM itensnota");
    };
    DigitarNaGrade(1, "Num NF", "2020");
    prompter_.EsperarErro("GRAVAR CTE: Peso bruto da NF-e da linha 1 não é um número: '1,2x'.");
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(linhas(), "201 1,2x,202 1");
    EXPECT_EQ(CelulaGrade(1, "Num NF"), "2020");

    DigitarNaGrade(0, "Peso B", "1,2");
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(linhas(), "201 1,2,2020 1");
    EXPECT_EQ(UltimaLinhaLog(), "CTE Gravado 2 User u 01/10/2030 14:05:09");
}

// A "Vol" the field refuses, typed into a line's cell and left open, then "&Gravar": the clerk reads why, nothing is
// stored, and the text stays in its open editor, to be mended.
TEST_F(EditorCte, LinhaRecusadaSemEnterFicaNoEditor) {
    Executar("INSERT INTO notassai (NotaFiscal, Saida) VALUES ('2', 'X')");
    Executar(
        "INSERT INTO itensnota (NumNota, LocalEstoque, Cor, QteComprada, QteVendida, Qte) VALUES ('2', '201', 'K2', "
        "'1', '1', 3)");
    Abrir();
    DigitarNaGrade(0, "Vol", "três");
    std::vector<std::string> log = LinhasLog();
    prompter_.EsperarErro("GRAVAR CTE: \"três\" não é um valor válido para \"Vol\"");
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(Contar("SELECT Qte FROM itensnota"), "3");
    const auto* editor = qobject_cast<const QLineEdit*>(
        J().dbgriditens->indexWidget(J().dbgriditens->model()->index(0, ColunaGrade("Vol"))));
    ASSERT_NE(editor, nullptr) << "the editor was closed";
    EXPECT_EQ(editor->text().toStdString(), "três");
    log.push_back("GRAVAR CTE: tblitensnota: \"três\" não é um valor válido para o campo Qte");
    EXPECT_EQ(LinhasLog(), log) << "only the column's own words are logged; nothing is saved";
}

// A sent CT-e is not deleted; the refusal is logged.
TEST_F(EditorCte, ExcluirEnviadaERecusado) {
    Executar(
        "INSERT INTO notassai (NotaFiscal, Saida, Enviada, Chave_acesso) VALUES ('8', 'X', 1, "
        "'31300912345678000195570010000000081000000087')");
    Executar("INSERT INTO itensnota (NumNota, LocalEstoque) VALUES ('8', '101')");
    Abrir();
    prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 8?", true);
    prompter_.EsperarMensagem("ESTE CTE JA FOI ENVIADO A RECEITA FEDERAL E NAO PODE SER EXCLUIDO DO BANCO DE DADOS.");
    J().BtExcluir->click();
    EXPECT_EQ(UltimaLinhaLog(), "Tentou excluir CTE  8 User u 01/10/2030 14:05:09");
    EXPECT_EQ(UltimaLinhaMemo(), "Tentou excluir CTE 8 u");
    EXPECT_EQ(Coluna("8", "Enviada"), "1");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM itensnota"), "1");

    prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 8?", false);
    J().BtExcluir->click();
    EXPECT_EQ(Coluna("8", "Enviada"), "1");
}

// The record goes with its lines, its movement and the movement's open instalments; a settled one stays, and so do
// another record's lines and movement.
TEST_F(EditorCte, ExcluirLevaLinhasMovimentoEParcelasEmAberto) {
    Executar("INSERT INTO notassai (NotaFiscal, Saida, movimento) VALUES ('8', 'X', 4), ('9', 'X', 5)");
    Executar("INSERT INTO itensnota (NumNota, LocalEstoque) VALUES ('8', '801'), ('9', '901'), ('9', '902')");
    Executar("INSERT INTO lancbanco (Movimento, NotaFiscal) VALUES (4, 8), (5, 9)");
    Executar(
        "INSERT INTO lancpag (Numnota, Quitado, Valor) VALUES (4, 'A RECEBER', 1), (5, 'A RECEBER', 10), "
        "(5, 'A RECEBER', 20), (5, 'PAGA', 30)");
    Abrir();
    ASSERT_EQ(J().EditNotaFiscal->text(), "9");
    prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 9?", true);
    J().BtExcluir->click();
    EXPECT_EQ(Coluna("9", "NotaFiscal"), "(nenhum)");
    EXPECT_EQ(Contar("SELECT GROUP_CONCAT(LocalEstoque ORDER BY LocalEstoque) FROM itensnota"), "801");
    EXPECT_EQ(Contar("SELECT GROUP_CONCAT(Movimento ORDER BY Movimento) FROM lancbanco"), "4");
    EXPECT_EQ(Contar("SELECT GROUP_CONCAT(CONCAT(Numnota, ' ', Quitado) ORDER BY Numnota) FROM lancpag"),
              "4 A RECEBER,5 PAGA");
    EXPECT_EQ(UltimaLinhaLog(), "CTE Apagado 9 User u 01/10/2030 14:05:09");
    EXPECT_EQ(UltimaLinhaMemo(), "CTE Apagado 9 u");
    EXPECT_EQ(J().Edit1->text(), "8");
    EXPECT_FALSE(Nota().Filtered());
    EXPECT_FALSE(J().Modulo().zconection_talvi.EmTransacao());
}

// The deletes of the CT-e tab, each on the record or line shown (CT-e 10, its line K2), run by
// ExcluirAposFalhaDoEnlace: after the lost COMMIT the window keeps showing it, and the next delete acts on it alone.
TEST_F(EditorCte, ExcluirDeNovoAposFalhaDoEnlace) {
    const auto preparar = [this] {
        Executar("DELETE FROM notassai");
        Executar("DELETE FROM itensnota");
        Executar("INSERT INTO notassai (NotaFiscal, Saida) VALUES ('8', 'X'), ('9', 'X'), ('10', 'X')");
        Executar("INSERT INTO itensnota (NumNota, CodBarra) VALUES ('9', 'K1'), ('10', 'K2'), ('10', 'K3')");
        Abrir();
    };
    const auto botao = [this](const char* Nome) { return [this, Nome] { return J().findChild<QWidget*>(Nome); }; };
    const auto mostrado = [this](const char* DataSet, const char* Campo) {
        return [this, DataSet, Campo] { return J().Modulo().DataSet(DataSet).FieldByName(Campo).AsString(); };
    };
    const auto guardado = [this] {
        return Contar(
            "SELECT CONCAT((SELECT GROUP_CONCAT(NotaFiscal ORDER BY 0 + NotaFiscal) FROM notassai), ' | ', "
            "(SELECT GROUP_CONCAT(CodBarra ORDER BY CodBarra) FROM itensnota))");
    };
    const TExclusaoJanela exclusoes[] = {
        {"Excluir CTE", preparar, botao("BtExcluir"), "Tem Certeza Que Deseja Excluir o CTE 10?",
         mostrado("tblnota", "NotaFiscal"), "10", guardado, "8,9 | K1",
         "O CTE 10 FOI EXCLUÍDO NO SERVIDOR, TALVEZ PELA OPERAÇÃO ANTERIOR, QUE FICOU SEM RESPOSTA. Os registros "
         "foram lidos de novo: confira-os antes de excluir."},
        {"Excluir NFE selecionada", preparar, botao("btniten2"), "", mostrado("tblitensnota", "CodBarra"), "K2",
         guardado, "8,9,10 | K1,K3",
         "A NFE K2 FOI EXCLUÍDA NO SERVIDOR, TALVEZ PELA OPERAÇÃO ANTERIOR, QUE FICOU SEM RESPOSTA."},
    };
    for (const TExclusaoJanela& e : exclusoes)
        ExcluirAposFalhaDoEnlace(
            prompter_, [this]() -> TConexaoBanco& { return J().Modulo().zconection_talvi; }, e);
}

// "EDITAR/ALTERAR" puts the record and its current line into editing and logs; with no line, none is added.
TEST_F(EditorCte, EditarPoeEmEdicao) {
    Executar("INSERT INTO notassai (NotaFiscal, Saida) VALUES ('3', 'X'), ('4', 'X')");
    Executar("INSERT INTO itensnota (NumNota, LocalEstoque) VALUES ('4', '401')");
    Abrir();
    J().BitBtn23->click();
    EXPECT_EQ(Nota().State(), TDataSetState::dsEdit);
    EXPECT_EQ(Itens().State(), TDataSetState::dsEdit);
    EXPECT_EQ(UltimaLinhaLog(), "Editando CTE 4 User u 01/10/2030 14:05:09");
    EXPECT_EQ(UltimaLinhaMemo(), "Editando CTE 4 u");
    J().BitBtn5->click();
    J().BitBtn23->click();
    EXPECT_EQ(Itens().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Itens().RecordCount(), 0);
    J().BitBtn3->click();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM itensnota"), "1");
}

// Leaving the number edit reads the lines of the number now in the record.
TEST_F(EditorCte, SairDoNumeroRelêAsLinhas) {
    Executar("INSERT INTO notassai (NotaFiscal, Saida) VALUES ('5', 'X')");
    Abrir();
    EXPECT_EQ(J().dbgriditens->model()->rowCount(), 0);
    Executar("INSERT INTO itensnota (NumNota, LocalEstoque) VALUES ('5', '501')");
    SairDoControle(J().EditNotaFiscal);
    ASSERT_EQ(J().dbgriditens->model()->rowCount(), 1);
    EXPECT_EQ(CelulaGrade(0, "Num NF"), "501");
}

// "L&ocalizar CTE" stores what is pending, shows every record from the last and opens the CT-e list.
TEST_F(EditorCte, LocalizarAbreAListaNoUltimo) {
    struct TListaFalsa : TListaCtes {
        int vezes = 0;
        void Mostrar(const TEdicaoCte&) override { ++vezes; }
    };
    Executar("INSERT INTO notassai (NotaFiscal, Saida) VALUES ('1', 'X'), ('2', ''), ('3', 'X')");
    Abrir();
    auto lista = std::make_unique<TListaFalsa>();
    TListaFalsa* falsa = lista.get();
    J().Seletores().ListaCtes = std::move(lista);
    J().BitBtn5->click();
    Digitar(J().DBEdit17, "cliente@exemplo.com.br");
    J().BtIncluir->click();
    EXPECT_EQ(Coluna("1", "emailcli"), "cliente@exemplo.com.br");
    EXPECT_EQ(falsa->vezes, 1);
    EXPECT_FALSE(Nota().Filtered());
    EXPECT_EQ(Nota().RecordCount(), 3);
    EXPECT_EQ(J().EditNotaFiscal->text(), "3");
}

}  // namespace
