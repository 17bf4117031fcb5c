#include <cstring>

#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "RegistroCTeFixture.h"
#include "RetransmissorBanco.h"
#include "app/CliqueMouse.h"
#include "app/NFeArquivoFixture.h"
#include "app/base/ArquivosEstacao.h"

namespace {

// A save refused because another station stored the record Numero after the window read it, with the name typed.
std::string TextoAlteradoComNome(const std::string& Numero, const std::string& Nome) {
    return "GRAVAR CTE: O CT-e " + Numero +
           " foi alterado em outra estação depois que a janela o leu: nada foi gravado, e a janela passa a mostrá-lo "
           "como o servidor o guarda agora. O que foi digitado e não foi gravado: \"RazaoSocial\": " +
           Nome + ".";
}

class GravacaoCTe : public RegistroCTe {
protected:
    GravacaoCTe() { EmpresaSimplesComTransportadora(); }
    std::string Texto(const std::string& Numero, const std::string& Coluna) {
        return ColunaNota(Numero, Coluna).toString().toStdString();
    }
    // Every value of the record, the lines and the finance tables as stored.
    std::string Banco() {
        std::string tudo;
        for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag"}) tudo += Conteudo(tabela) + "--\n";
        return tudo;
    }
};

// The carrier registered with the company's CNPJ fills carrier and vehicle, its plate as the MDF-e carries it
// (the carrier's row keeps it as stored); without one, the carrier chosen earlier stays. The plate goes into the
// observation text either way.
TEST_F(GravacaoCTe, Transportador) {
    struct Caso {
        const char* numero;
        const char* placaDaEmpresa;         // the company's carrier's plate as stored; null: no such carrier
        std::vector<std::string> esperado;  // Cnpj/CpfTRANSP, Transportador, PlacaVeiculo, UFveiculo, Campo2, OPCIONAL
    };
    const Caso casos[] = {
        {"8",
         "ABC1D23",
         {CnpjEmpresa, "Transportes Ação", "ABC1D23", "MG", "ANTT 123", "Simples Nacional Placa Veiculo ABC1D23 MG"}},
        {"7",
         "abc-1d23",
         {CnpjEmpresa, "Transportes Ação", "ABC1D23", "MG", "ANTT 123", "Simples Nacional Placa Veiculo ABC1D23 MG"}},
        {"9",
         nullptr,
         {"99888777000166", "Escolhida", "XYZ9A88", "SP", "ANTT 9", "Simples Nacional Placa Veiculo XYZ9A88 SP"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        if (!c.placaDaEmpresa) Executar("DELETE FROM `transp`");
        if (c.placaDaEmpresa) Executar("UPDATE `transp` SET `Usuario` = '" + std::string(c.placaDaEmpresa) + "'");
        NovoRegistro(c.numero,
                     {{"Cnpj/CpfTRANSP", "99888777000166"},
                      {"Transportador", "Escolhida"},
                      {"PlacaVeiculo", "XYZ9A88"},
                      {"UFveiculo", "SP"},
                      {"Campo2", "ANTT 9"}},
                     {{}});
        J().GravarCTe();
        std::vector<std::string> lido;
        for (const char* coluna :
             {"Cnpj/CpfTRANSP", "Transportador", "PlacaVeiculo", "UFveiculo", "Campo2", "OPCIONAL"})
            lido.push_back(Texto(c.numero, coluna));
        EXPECT_EQ(lido, c.esperado);
        if (c.placaDaEmpresa) EXPECT_NE(Conteudo("transp").find(c.placaDaEmpresa), std::string::npos);
    }
}

// Without invoice lines the amounts typed in the record stay, whatever the regime, and a second save gives the
// same record: the vehicle is written into the observation text once.
TEST_F(GravacaoCTe, SemLinhasMantemOQueFoiDigitadoESalvarDeNovoNaoMuda) {
    struct Caso {
        const char *numero, *regime;
    };
    for (const Caso& c : {Caso{"8", "SIMPLES"}, Caso{"9", "PRESUMIDO"}}) {
        SCOPED_TRACE(c.regime);
        GravarNota(chave::TIPONOTA, c.regime);
        NovoRegistro(c.numero,
                     {{"ValorTotalNOTA", 150.0},
                      {"ValorTotalProdutos", 140.0},
                      {"VL_NT", 900.0},
                      {"Quantidade", "3"},
                      {"PesoBruto", "10,5"},
                      {"PesoLiquido", "10"},
                      {"OPCIONAL", "Obs Ação"}},
                     {});
        J().GravarCTe();
        const std::pair<const char*, std::string> digitados[] = {
            {"ValorTotalNOTA", "150"}, {"ValorTotalProdutos", "140"}, {"VL_NT", "900"},
            {"Quantidade", "3"},       {"PesoBruto", "10,5"},         {"PesoLiquido", "10"}};
        for (const auto& [coluna, valor] : digitados) EXPECT_EQ(Texto(c.numero, coluna), valor) << coluna;
        const std::string depoisDaPrimeira = Conteudo("notassai");

        J().GravarCTe();
        EXPECT_EQ(Conteudo("notassai"), depoisDaPrimeira);
        const std::string observacao = Texto(c.numero, "OPCIONAL");
        EXPECT_EQ(observacao.find(" Placa Veiculo ABC1D23 MG"), observacao.rfind(" Placa Veiculo ")) << observacao;
        EXPECT_NE(observacao.find(" Placa Veiculo ABC1D23 MG"), std::string::npos) << observacao;
    }
}

// A save is logged, marks the record for the MDF-e, takes the record's city as the start city and moves the gauge
// through its steps.
TEST_F(GravacaoCTe, RegistraEMarcaParaMdfe) {
    GravarTipo(chave::FINANCEIRO, "NF");
    NovoRegistro("8", {{"TipoDocFisc", "0"}, {"mdfeenviado", "1"}}, {{}});
    const std::vector<int>& passos = PassosGauge();

    J().BitBtn12Click();

    EXPECT_EQ(LinhasLog(), std::vector<std::string>{"CTE Gravado 8 User u 01/10/2030 14:05:09"});
    EXPECT_EQ(J().memousers->toPlainText().split('\n').last().toStdString(), "CTE Gravado 8 u");
    EXPECT_EQ(Texto("8", "TipoDocFisc"), "1");
    EXPECT_EQ(Texto("8", "mdfeenviado"), "0");
    EXPECT_EQ(Texto("8", "Saida"), "X");
    EXPECT_EQ(passos, (std::vector<int>{1, 2, 20, 25, 30, 35, 40, 45, 60, 70, 75, 80, 86, 100}));
    EXPECT_EQ((std::vector<std::string>{J().cMunIni1, J().xmun1, J().ufmun1, J().codmunnormal, J().cidadenormal,
                                        J().ufnormal, J().codestnormal}),
              (std::vector<std::string>{"3106200", "Belo Horizonte", "MG", "3106200", "Belo Horizonte", "MG", "31"}));
    EXPECT_EQ(Nota().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Nota().FieldByName("NotaFiscal").AsString(), "8");
}

// Any failure before the commit leaves the database as it was, logs nothing and keeps what was typed in the
// record, still pending.
TEST_F(GravacaoCTe, FalhaDesfazTudo) {
    GravarTipo(chave::FINANCEIRO, "NF");
    struct Caso {
        const char *numero, *regime;
        TColunas registro, linha;
        bool falhaNoLancamento;
        const char* erro;  // the start of the message
    };
    const Caso casos[] = {
        {"8",
         "SIMPLES",
         {},
         {{"QteComprada", "1,2x"}},
         false,
         "Peso bruto da NF-e da linha 2 não é um número: '1,2x'."},
        {"9", "PRESUMIDO", {{"ALIQICMS", "doze"}}, {}, false, "Alíquota de ICMS do CT-e não é um número: 'doze'."},
        // The second line as a load that failed midway left it before loads were undone whole: no weights.
        {"11",
         "PRESUMIDO",
         {},
         {{"QteComprada", QVariant()}},
         false,
         "Peso bruto da NF-e da linha 2 não é um número: está em branco."},
        // The record and the movement are posted and a line deleted before the instalment fails.
        {"10", "SIMPLES", {}, {}, true, "falha de teste"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        GravarNota(chave::TIPONOTA, c.regime);
        NovoRegistro(c.numero, c.registro, {{{"Cor", ""}}, c.linha});
        if (c.falhaNoLancamento)
            Executar(
                "CREATE TRIGGER `falha` BEFORE INSERT ON `lancpag` FOR EACH ROW "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'");
        const std::string antes = Banco();
        Nota().Edit();
        Nota().FieldByName("RazaoSocial").SetAsString("Digitada Ação");

        try {
            J().GravarCTe();
            ADD_FAILURE() << "the save did not fail";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.erro).size()), c.erro);
        }

        EXPECT_EQ(Banco(), antes);
        EXPECT_TRUE(LinhasLog().empty());
        EXPECT_FALSE(modulo_.zconection_talvi.EmTransacao());
        EXPECT_EQ(Nota().State(), TDataSetState::dsEdit);
        EXPECT_EQ(Nota().FieldByName("NotaFiscal").AsString(), c.numero);
        EXPECT_EQ(Nota().FieldByName("RazaoSocial").AsString(), "Digitada Ação");
        EXPECT_EQ(Itens().RecordCount(), 2);
        Nota().Cancel();
        if (c.falhaNoLancamento) Executar("DROP TRIGGER `falha`");
    }
}

// The button shows the failure in the error box under its caption.
TEST_F(GravacaoCTe, BotaoMostraAFalha) {
    NovoRegistro("8", {}, {{{"QteComprada", "1,2x"}}});
    prompter_.EsperarErro("GRAVAR CTE: Peso bruto da NF-e da linha 1 não é um número: '1,2x'.");
    J().BitBtn12Click();
    EXPECT_TRUE(LinhasLog().empty());
}

// A number belongs to one record (its NF-e lines hang on it). With CT-e 8 stored in series 1 and in series 2, as a
// database of earlier versions may hold them, "GRAVAR" on the first totals and bills nothing, names the other record
// and keeps what was typed; CT-e 9 renumbered to 8 in "Numero CTE" is refused as a change of its number.
TEST_F(GravacaoCTe, NumeroDeOutroRegistroNaoGravado) {
    NovoRegistro("8", {{"Serie", "1"}, {"ValorTotalNOTA", 45.5}}, {{{"ValorUnit", 45.5}}});
    Inserir("notassai", {{"NotaFiscal", "8"}, {"Serie", "2"}, {"Saida", "X"}, {"OP4", "57"}});
    Inserir("itensnota", {{"NumNota", "8"},
                          {"Cor", "35300912345678000195550010000009991000009991"},
                          {"ValorUnit", 1500.0},
                          {"QteComprada", "1"},
                          {"QteVendida", "1"}});
    Inserir("notassai", {{"NotaFiscal", "9"}, {"Serie", "1"}, {"Saida", "X"}, {"OP4", "57"}});
    const auto registro = [&](const char* Serie) {
        return Consultar("SELECT `INDEX` FROM `notassai` WHERE `NotaFiscal` = '8' AND `Serie` = ?", {Serie})
            .at(0)
            .at(0)
            .toString()
            .toStdString();
    };
    const auto recusa = [&](const char* Serie) {
        return "GRAVAR CTE: O CT-e 8 não foi gravado: o número 8 já é do CT-e 8 da série " + std::string(Serie) +
               " (registro " + registro(Serie) +
               "); cada número guarda um só CT-e. Dê a ele outro número na caixa \"Numero CTE\", ou exclua o registro "
               "que não deve ficar.";
    };
    IrPara("8");
    const std::string antes = Banco();
    Digitar(J().EditRazaoSocial, "Digitado Agora");
    prompter_.EsperarErro(recusa("2"));
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(Banco(), antes);
    EXPECT_EQ(J().EditRazaoSocial->text().toStdString(), "Digitado Agora");

    Nota().Cancel();
    IrPara("9");
    Digitar(J().EditNotaFiscal, "8");
    prompter_.EsperarErro(
        "GRAVAR CTE: O CT-e 9 não mudou de número, e nada foi gravado: o número 8 já é do CT-e 8 da "
        "série 1 (registro " +
        registro("1") +
        "); cada número guarda um só CT-e. Digite em \"Numero CTE\" um número que nenhum outro "
        "registro tenha.");
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(Banco(), antes);
    EXPECT_EQ(J().EditNotaFiscal->text().toStdString(), "8");
}

// The reply of a first "GRAVAR"'s COMMIT is lost after the server stored it all: the clerk is told that it is not
// known whether it was stored, and the window shows what the server holds, never the typing of before the save. A
// second "GRAVAR" then stores nothing twice: one movement, its instalments once, each line once, the record's
// totals those of the lines stored. The record was typed into before the save; in the last case an NF-e was also
// loaded into a new line not yet posted.
TEST_F(GravacaoCTe, CommitSemRespostaNaoGravaDuasVezes) {
    GravarTipo(chave::FINANCEIRO, "NF");
    struct Caso {
        const char* Descricao;
        const char* Numero;
        TColunas Registro;
        double Frete;                       // of the record's one stored line
        bool ComNFe;                        // an NF-e of freight 150 loaded before the save
        int Linhas;                         // stored in the end, each with its own key
        double Total;                       // the record's ValorTotalNOTA
        std::vector<std::string> Parcelas;  // value and state of each instalment of the record's movements
    };
    const Caso casos[] = {
        {"A VISTA", "8", {}, 350, false, 1, 350, {"350 RECEBIDA"}},
        {"A PRAZO",
         "9",
         {{"CondicaoPag", "A PRAZO"},
          {"BOLETO1", "001"},
          {"BOLETO2", "002"},
          {"VENC1", QDate(2030, 10, 30)},
          {"VENC2", QDate(2030, 11, 29)},
          {"VALOR1", 450.0},
          {"VALOR2", 450.0}},
         900,
         false,
         1,
         900,
         {"450 A RECEBER", "450 A RECEBER"}},
        {"a new line pending", "10", {}, 350, true, 2, 500, {"500 RECEBIDA"}},
    };
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const TParametrosConexao direta = conexao.Parametros();
    J().PageControl->setCurrentIndex(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Descricao);
        const QString numero = QString::fromLatin1(c.Numero);
        NovoRegistro(c.Numero, c.Registro, {{{"ValorUnit", c.Frete}}});
        Digitar(J().EditRazaoSocial, "Ação Cliente S/A");
        if (c.ComNFe) {
            TNFeTeste nf;
            nf.vServ = "150.00";
            prompter_.EsperarArquivo("Selecione a NFE", GravarNFeTeste(nf, estacao_.Base() + "/entrada", "nfe.xml"));
            ClicarComMouse(J().BitBtn7);
        }
        // Once the NF-e is loaded, whose posts commit on their own: the save's COMMIT is the first after it.
        TRetransmissor retransmissor({.Marca = "COMMIT", .Inteira = true});
        Religar(conexao, retransmissor.Atraves(direta));
        prompter_.EsperarErro("GRAVAR CTE: A conexão com o servidor de banco de dados " +
                              conexao.Parametros().Servidor() +
                              " caiu depois que a gravação foi enviada: não se sabe se ela foi feita. A conexão foi "
                              "refeita e a gravação não foi repetida; confira os dados antes de gravar de novo.");
        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(Nota().State(), TDataSetState::dsBrowse);
        EXPECT_EQ(Itens().State(), TDataSetState::dsBrowse);
        EXPECT_EQ(Itens().RecordCount(), c.Linhas) << "the lines as stored";
        EXPECT_EQ(J().EditRazaoSocial->text().toStdString(),
                  ColunaNota(c.Numero, "RazaoSocial").toString().toStdString());

        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(Consultar("SELECT COUNT(*) FROM `lancbanco` WHERE `NotaFiscal` = ?", {numero})[0][0].toInt(), 1);
        EXPECT_EQ(ColunaNota(c.Numero, "movimento"),
                  Consultar("SELECT `Movimento` FROM `lancbanco` WHERE `NotaFiscal` = ?", {numero})[0][0]);
        std::vector<std::string> parcelas;
        for (const auto& p : Consultar("SELECT `Valor`, `Quitado` FROM `lancpag` WHERE `Numnota` IN (SELECT "
                                       "`Movimento` FROM `lancbanco` WHERE `NotaFiscal` = ?) ORDER BY `Historico`",
                                       {numero}))
            parcelas.push_back(p[0].toString().toStdString() + " " + p[1].toString().toStdString());
        EXPECT_EQ(parcelas, c.Parcelas);
        const auto linhas =
            Consultar("SELECT COUNT(*), COUNT(DISTINCT `Cor`) FROM `itensnota` WHERE `NumNota` = ?", {numero});
        EXPECT_EQ(linhas[0][0].toInt(), c.Linhas);
        EXPECT_EQ(linhas[0][1].toInt(), c.Linhas);
        EXPECT_DOUBLE_EQ(ColunaNota(c.Numero, "ValorTotalNOTA").toDouble(), c.Total);
        Religar(conexao, direta);
    }
}

// A "GRAVAR" whose transaction dies while the server stays out of reach for a few seconds: its COMMIT lost unrun,
// run with its reply lost, or a statement of the middle of the save lost. The window then shows what it showed
// before the save, what was typed included (a name and a new NF-e line), never the totals, movement or line of the
// transaction as stored; a "GRAVAR" while the server is still out of reach is refused and writes nothing; once it
// answers, a "GRAVAR" stores the record with its totals, one movement and its lines, each once.
TEST_F(GravacaoCTe, FalhaComServidorForaDeAlcanceGuardaADigitacao) {
    GravarTipo(chave::FINANCEIRO, "NF");
    constexpr int Recusa = 3;  // seconds the server refuses new sessions after the loss
    struct Caso {
        const char* Descricao;
        const char* Numero;
        TFalhaEnlace Falha;
        bool Gravou;  // the first save stored on the server
    };
    const Caso casos[] = {
        {"COMMIT lost unrun",
         "8",
         {.Marca = "COMMIT", .Inteira = true, .PerderPedido = true, .RecusaSegundos = Recusa},
         false},
        {"COMMIT run, its reply lost", "9", {.Marca = "COMMIT", .Inteira = true, .RecusaSegundos = Recusa}, true},
        {"a statement of the middle lost", "10", {.Marca = "INSERT INTO `lancbanco`", .RecusaSegundos = Recusa}, false},
    };
    const std::string semReler =
        " O CT-e não pôde ser relido do servidor: a tela mostra o que havia antes desta gravação, com o que foi "
        "digitado, e ele será relido antes da próxima gravação.";
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const TParametrosConexao direta = conexao.Parametros();
    const auto movimentos = [&](const QString& Numero) {
        return Consultar("SELECT COUNT(*) FROM `lancbanco` WHERE `NotaFiscal` = ?", {Numero})[0][0].toInt();
    };
    J().PageControl->setCurrentIndex(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Descricao);
        const QString numero = QString::fromLatin1(c.Numero);
        NovoRegistro(c.Numero, {}, {{{"ValorUnit", 350.0}}});
        TNFeTeste nf;
        nf.vServ = "150.00";
        nf.Chave =
            "353009123456780001955500100000" + std::string(4 - std::strlen(c.Numero), '0') + c.Numero + "1123456787";
        prompter_.EsperarArquivo("Selecione a NFE", GravarNFeTeste(nf, estacao_.Base() + "/entrada", "nfe.xml"));
        ClicarComMouse(J().BitBtn7);
        Digitar(J().EditRazaoSocial, "Ação Cliente S/A");
        // Once the NF-e is loaded, whose posts commit on their own: the save's COMMIT is the first after it.
        TRetransmissor retransmissor(c.Falha);
        Religar(conexao, retransmissor.Atraves(direta));
        const std::string antes = Banco();

        prompter_.EsperarErroIniciado("GRAVAR CTE: ");
        ClicarComMouse(J().BitBtn12);
        ASSERT_FALSE(prompter_.Registro.empty());
        EXPECT_TRUE(prompter_.Registro.back().ends_with(semReler)) << prompter_.Registro.back();
        EXPECT_EQ(movimentos(numero), c.Gravou ? 1 : 0);
        if (!c.Gravou) EXPECT_EQ(Banco(), antes);
        EXPECT_EQ(J().EditRazaoSocial->text().toStdString(), "Ação Cliente S/A");
        EXPECT_EQ(Nota().State(), TDataSetState::dsEdit);
        EXPECT_TRUE(Nota().FieldByName("movimento").IsNull());
        EXPECT_TRUE(Nota().FieldByName("ValorTotalNOTA").IsNull());
        EXPECT_EQ(Itens().State(), TDataSetState::dsInsert) << "the NF-e's line, still to be stored";
        EXPECT_EQ(Itens().RecordCount(), 2);

        // Still out of reach: refused, nothing written, the typing kept.
        prompter_.EsperarErroIniciado("GRAVAR CTE: ");
        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(movimentos(numero), c.Gravou ? 1 : 0);
        EXPECT_EQ(J().EditRazaoSocial->text().toStdString(), "Ação Cliente S/A");
        EXPECT_EQ(Itens().State(), TDataSetState::dsInsert);

        QTest::qWait(Recusa * 1000 + 500);
        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(movimentos(numero), 1);
        EXPECT_EQ(ColunaNota(c.Numero, "movimento"),
                  Consultar("SELECT `Movimento` FROM `lancbanco` WHERE `NotaFiscal` = ?", {numero})[0][0]);
        const auto parcelas = Consultar(
            "SELECT `Valor`, `Quitado` FROM `lancpag` WHERE `Numnota` IN (SELECT `Movimento` FROM `lancbanco` WHERE "
            "`NotaFiscal` = ?)",
            {numero});
        ASSERT_EQ(parcelas.size(), 1u);
        EXPECT_EQ(parcelas[0][0].toDouble(), 500);
        EXPECT_EQ(parcelas[0][1].toString().toStdString(), "RECEBIDA");
        const auto linhas =
            Consultar("SELECT COUNT(*), COUNT(DISTINCT `Cor`) FROM `itensnota` WHERE `NumNota` = ?", {numero});
        EXPECT_EQ(linhas[0][0].toInt(), 2);
        EXPECT_EQ(linhas[0][1].toInt(), 2);
        EXPECT_DOUBLE_EQ(ColunaNota(c.Numero, "ValorTotalNOTA").toDouble(), 500);
        EXPECT_EQ(Texto(c.Numero, "RazaoSocial"), "Ação Cliente S/A");
        EXPECT_EQ(Nota().State(), TDataSetState::dsBrowse);
        Religar(conexao, direta);
    }
}

// A "GRAVAR" of record 9, nothing typed, whose COMMIT runs with its reply lost or never arrives, new logins refused
// for a few seconds: the window keeps showing record 9. Another station then deletes it; once the server answers, a
// "GRAVAR" is refused naming it, and record 10, shown beside it, is not saved in its place: nothing is written.
TEST_F(GravacaoCTe, RegistroExcluidoAposFalhaNaoGravaOutro) {
    constexpr int Recusa = 2;  // seconds the server refuses new sessions after the loss
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const TParametrosConexao direta = conexao.Parametros();
    J().PageControl->setCurrentIndex(1);
    for (const TCommitPerdido& c : CommitsPerdidos(Recusa)) {
        SCOPED_TRACE(c.Descricao);
        Executar("DELETE FROM `notassai`");
        Executar("DELETE FROM `itensnota`");
        NovoRegistro("10", {}, {{{"ValorUnit", 200.0}}});
        NovoRegistro("9", {}, {{{"ValorUnit", 350.0}}});
        const TRetransmissor retransmissor(c.Falha);
        Religar(conexao, retransmissor.Atraves(direta));

        prompter_.EsperarErroIniciado("GRAVAR CTE: ");
        ClicarComMouse(J().BitBtn12);
        ASSERT_EQ(Nota().State(), TDataSetState::dsBrowse);
        ASSERT_EQ(Nota().FieldByName("NotaFiscal").AsString(), "9");
        Executar("DELETE FROM `itensnota` WHERE `NumNota` = 9");  // another station
        Executar("DELETE FROM `notassai` WHERE `NotaFiscal` = 9");
        const std::string antes = Banco();

        QTest::qWait(Recusa * 1000 + 500);
        prompter_.EsperarErro(
            "GRAVAR CTE: O CT-e 9 foi excluído do servidor depois da gravação que falhou: nada foi "
            "gravado.");
        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(Banco(), antes);
        Religar(conexao, direta);
    }
}

// Two workstations stand on record 8, never saved, "A VISTA": both save it, one after the other, or the second
// while the first's save is under way (its transaction open). The second read the record before the first stored it:
// its save stores nothing and shows what the first stored, the clerk told what was typed; typed again, it is stored.
// One movement of 350 stands for the record whatever their windows showed, linked from the record; the name the second
// typed is the one stored.
TEST_F(GravacaoCTe, DuasEstacoesUmMovimento) {
    GravarTipo(chave::FINANCEIRO, "NF");
    struct Caso {
        const char* Descricao;
        const char* Numero;
        bool DuranteAPrimeira;
    };
    for (const Caso& c : {Caso{"one after the other", "8", false}, Caso{"at once", "9", true}}) {
        SCOPED_TRACE(c.Descricao);
        const QString numero = QString::fromLatin1(c.Numero);
        NovoRegistro(c.Numero, {}, {{{"ValorUnit", 350.0}}});
        const std::unique_ptr<TEstacaoCTe> b = OutraEstacao(c.Numero);
        b->Janela->PageControl->setCurrentIndex(1);
        J().PageControl->setCurrentIndex(1);
        Digitar(b->Janela->EditRazaoSocial, "Cliente da Estação B");
        QMetaObject::Connection durante;
        if (c.DuranteAPrimeira) {
            // B's session waits on A's open transaction one second at most: B is refused, and saves again after A.
            b->Modulo.zconection_talvi.Executar("SET SESSION innodb_lock_wait_timeout = 1");
            prompter_.EsperarErroIniciado(
                "GRAVAR CTE: Os dados estão presos por outra conexão com o servidor, e ele desistiu de esperar por "
                "eles; nada foi gravado.");
            durante = QObject::connect(J().Gauge1, &QProgressBar::valueChanged, [&](int Valor) {
                if (Valor == 2) ClicarComMouse(b->Janela->BitBtn12);
            });
        }

        ClicarComMouse(J().BitBtn12);
        QObject::disconnect(durante);
        prompter_.EsperarErro(TextoAlteradoComNome(c.Numero, "Cliente da Estação B"));
        ClicarComMouse(b->Janela->BitBtn12);
        Digitar(b->Janela->EditRazaoSocial, "Cliente da Estação B");
        ClicarComMouse(b->Janela->BitBtn12);

        const auto movimentos =
            Consultar("SELECT `Movimento` FROM `lancbanco` WHERE `NotaFiscal` = ? AND `EspecieNota` = 'NF'", {numero});
        ASSERT_EQ(movimentos.size(), 1u);
        EXPECT_EQ(ColunaNota(c.Numero, "movimento"), movimentos[0][0]);
        const auto parcelas =
            Consultar("SELECT `Valor`, `Quitado` FROM `lancpag` WHERE `Numnota` = ?", {movimentos[0][0]});
        ASSERT_EQ(parcelas.size(), 1u);
        EXPECT_EQ(parcelas[0][0].toDouble(), 350);
        EXPECT_EQ(parcelas[0][1].toString().toStdString(), "RECEBIDA");
        EXPECT_EQ(Texto(c.Numero, "RazaoSocial"), "Cliente da Estação B");
        EXPECT_EQ(b->Janela->EditRazaoSocial->text().toStdString(), "Cliente da Estação B");
    }
}

// A "GRAVAR" whose link goes silent once its UPDATE of the record has run, the server keeping the session: the
// clerk is told that the connection was lost in the middle, and the dead session holds the record's row only until
// the server ends its idle transaction (a few seconds here, a few minutes in the program). Then a "GRAVAR" of that
// record at this station, and one at another station, each store what was typed there; neither waits for the dead
// session nor is told that another station is saving the data.
TEST_F(GravacaoCTe, SessaoMortaNaoPrendeORegistro) {
    GravarTipo(chave::FINANCEIRO, "NF");
    constexpr int Ociosa = 3;  // seconds a transaction of the stations' sessions may stand idle
    NovoRegistro("8", {}, {{{"ValorUnit", 350.0}}});
    const std::unique_ptr<TEstacaoCTe> b = OutraEstacao("8");
    TConexaoBanco& conexaoB = b->Modulo.zconection_talvi;
    TParametrosConexao parametrosB = conexaoB.Parametros();
    parametrosB.TransacaoOciosaSegundos = Ociosa;
    Religar(conexaoB, parametrosB);
    // B gives up waiting for a row well before the dead session would end by itself.
    conexaoB.Executar("SET SESSION innodb_lock_wait_timeout = 10");
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const TParametrosConexao direta = conexao.Parametros();
    TParametrosConexao parametros = direta;
    parametros.TransacaoOciosaSegundos = Ociosa;
    parametros.EsperaMaximaSegundos = Ociosa + 2;
    TRetransmissor retransmissor({.Marca = "UPDATE `notassai`", .SilencioSegundos = 50});
    Religar(conexao, retransmissor.Atraves(parametros));
    J().PageControl->setCurrentIndex(1);
    b->Janela->PageControl->setCurrentIndex(1);

    Digitar(J().EditRazaoSocial, "Ação Cliente S/A");
    prompter_.EsperarErroIniciado(
        "GRAVAR CTE: A conexão com o servidor de banco de dados foi perdida no meio da "
        "operação; nada do que ela fez foi gravado.");
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(J().EditRazaoSocial->text().toStdString(), "Ação Cliente S/A");
    EXPECT_EQ(Texto("8", "RazaoSocial"), "Ação Cliente Ltda");

    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(Texto("8", "RazaoSocial"), "Ação Cliente S/A");
    // B read the record before A stored it: its first save stores nothing and shows A's; typed again, it is stored.
    Digitar(b->Janela->EditRazaoSocial, "Cliente da Estação B");
    prompter_.EsperarErro(TextoAlteradoComNome("8", "Cliente da Estação B"));
    ClicarComMouse(b->Janela->BitBtn12);
    EXPECT_EQ(b->Janela->EditRazaoSocial->text().toStdString(), "Ação Cliente S/A");
    Digitar(b->Janela->EditRazaoSocial, "Cliente da Estação B");
    ClicarComMouse(b->Janela->BitBtn12);
    EXPECT_EQ(Texto("8", "RazaoSocial"), "Cliente da Estação B");
    const auto movimentos = Consultar("SELECT `Movimento` FROM `lancbanco` WHERE `NotaFiscal` = 8");
    ASSERT_EQ(movimentos.size(), 1u);
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM `lancpag` WHERE `Numnota` = ?", {movimentos[0][0]})[0][0].toInt(), 1);
    Religar(conexao, direta);
}

}  // namespace
