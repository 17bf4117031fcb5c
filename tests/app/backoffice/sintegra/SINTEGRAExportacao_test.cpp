/*
 * Runs the whole SINTEGRA export through its window and compares the written files byte for byte.
 * The fixture sets up the company and a period, and the tests insert notes and item lines. They
 * then announce the expected messages in order and press the button, since the dialogs are
 * answered during the click. Afterwards they check the file, the log, the labels and that the
 * grids have their data sources back. The remaining tests cover an empty period, rows left out,
 * company data that stops the export, a quote in the name and a file that cannot be created.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include "CamposSintegraTeste.h"
#include "CteAtualFixture.h"
#include "app/backoffice/sintegra/SINTEGRA.h"
#include "app/base/GradeDados.h"
#include "app/dados/module.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/TextUtil.h"

namespace {

namespace fs = std::filesystem;

// The lines as the back-office text files hold them: 8-bit code page, CR LF after each.
std::string Arquivo(const std::vector<std::string>& Linhas) {
    // The text is joined in UTF-8 and converted at the end. In the 8-bit code page each character
    // is one byte, so a record of 126 characters takes 128 bytes with its line end, and the tests
    // can address records by multiples of 128.
    std::string texto;
    for (const std::string& l : Linhas) texto += l + "\r\n";
    return Utf8ParaAnsi(texto);
}

constexpr const char* Atencao =
    "ATENCAO : ANTES DE INICIAR VERIFICAR AS ALIQ E BASE DE CALCULO DAS NF ENT E SAI P/ CARREGAR OS ITENS NO "
    "SINTEGRA";
constexpr const char* AvisoEntradas = "PARA NOTAS DE ENTRADAS DA TRANSPORTADORA USAR CAMPO ENTRADA = N";

// The closing "331" is the leading digits of the three header lists as the window opens with them.
const std::string Registro10 =
    Juntar({"10", "11222333000181", "0623079040081", B(1), "TRANSPORTES SÃO JOÃO LTDA", B(10), "BELO HORIZONTE", B(16),
            "MG", "3731322212", "20230301", "20230331", "331"});
// The company has no contact set, hence the 28 "x".
const std::string Registro11 = Juntar(
    {"11", "RUA DAS FLORES", B(20), "00012", B(22), "CENTRO", B(9), "30130000", std::string(28, 'x'), "123731322212"});

// The SINTEGRA window on the company "TRANSPORTES SÃO JOÃO LTDA" and the period 01/03/2023 to 31/03/2023, with
// the header lists as they open.
class ExportacaoSintegra : public JanelaCteAtual {
protected:
    ExportacaoSintegra() {
        Empresa({{"Nome", "TRANSPORTES SÃO JOÃO LTDA"},
                 {"CNPJ", "11.222.333/0001-81"},
                 {"InscEstadual", "062.307.904/0081"},
                 {"Endereco", "RUA DAS FLORES"},
                 {"Num", "12"},
                 {"Bairro", "CENTRO"},
                 {"Cidade", "BELO HORIZONTE"},
                 {"Estado", "MG"},
                 {"Cep", "30130-000"},
                 {"Telefone", "3132-2212"}});  // kept without its area code: the files take 37, as always
        DS("qnotassai").Open();
        janela_ = new TFRMSINTEGRA(modulo_, &J());
        janela_->show();
        // The default period; a test that needs another sets both dates again before exporting.
        janela_->D1->setDate(QDate(2023, 3, 1));
        janela_->D2->setDate(QDate(2023, 3, 31));
    }
    // The window has to go before the base fixture takes modulo_ and J() with it.
    ~ExportacaoSintegra() override { delete janela_.data(); }

    void Empresa(const TColunas& Colunas) {
        // A column name cannot be a bound value, so it is put into the statement in backquotes
        // while its value is bound. There is no WHERE: every company row changes. Columns are
        // written in the order given, so a later pair for the same column wins.
        for (const auto& [coluna, valor] : Colunas)
            modulo_.zconection_talviemp.Executar("UPDATE empresa SET `" + coluna + "` = ?", {valor});
        DS("tblempresa").Refresh();
    }
    // Colunas is a copy, so the key columns can be added to it without touching the caller's list.
    void Nota(const char* Numero, QDate Data, TColunas Colunas) {
        Colunas.emplace_back("NotaFiscal", Numero);
        Colunas.emplace_back("DataEmissao", Data);
        Inserir("notassai", Colunas);
    }
    // NumNota ties the line to the note whose NotaFiscal has the same number.
    void Linha(const char* Numero, TColunas Colunas) {
        Colunas.emplace_back("NumNota", Numero);
        Inserir("itensnota", Colunas);
    }
    // The messages of a run that ends well; Total is the summary of counts.
    void EsperarExportacao(const std::string& Total) {
        // The order is the order of appearance. A run that stops at the company data or the file
        // shows only the first of these before its error.
        prompter_.EsperarMensagem(Atencao);
        prompter_.EsperarMensagem(AvisoEntradas);
        prompter_.EsperarMensagem(Total);
        prompter_.EsperarMensagem("ARQUIVO GERADO COM SUCESSO NA PASTA " + estacao_.Instalacao() +
                                  " + SINTEGRA MES E ANO");
    }
    void Exportar() { janela_->findChild<QPushButton*>("BitBtn2")->click(); }
    // Raw bytes in the file's code page, to be compared with what Arquivo returns.
    std::string Ler(const std::string& Nome) { return LerArquivoBytes(estacao_.Instalacao() + "/" + Nome); }
    // The files of the test's folders whose names hold Parte.
    std::vector<std::string> Arquivos(const std::string& Parte) {
        // The walk covers every folder below the base, so a file written in the wrong place is
        // found as well.
        std::vector<std::string> achados;
        for (const auto& e : fs::recursive_directory_iterator(estacao_.Base()))
            if (e.path().filename().string().find(Parte) != std::string::npos) achados.push_back(e.path());
        return achados;
    }
    std::string Memo() { return janela_->Memo1->toPlainText().toStdString(); }
    std::string Rotulo(const char* Nome) { return janela_->findChild<QLabel*>(Nome)->text().toStdString(); }
    // The grids show their own data sources again.
    void GradesLigadas() {
        // Also called after refused exports: an early stop must give the grids back just like a
        // complete run.
        const std::pair<QTableView*, const char*> grades[] = {{janela_->DBGrid1, "dtsqnotassai"},
                                                              {janela_->DBGrid5, "dtsqitensnotassai"},
                                                              {janela_->DBGrid4, "DTSITENSSINTEGRA"}};
        for (const auto& [grade, fonte] : grades)
            EXPECT_EQ(static_cast<TModeloDataSet*>(grade->model())->Fonte().Name, fonte)
                << grade->objectName().toStdString();
    }

    QPointer<TFRMSINTEGRA> janela_;
};

// An energy bill and a cancelled CT-e of the company carrying two invoices; outside the period a row that must not
// show.
TEST_F(ExportacaoSintegra, ArquivoByteAByte) {
    // An incoming energy bill goes out twice, as a record 50 of model 06 and as a record 70. The
    // 0.125 of other expenses rounds to 13 cents.
    Nota("123", QDate(2023, 3, 5),
         {{"Entrada", "E"},
          {"RazaoSocial", "CEMIG"},
          {"Cnpj/Cpf", "44.555.666/0001-77"},
          {"InscEstadual", "062.322.136/0087"},
          {"Uf", "MG"},
          {"Serie", "1"},
          {"Cfop", "1.253"},
          {"ValorTotalNOTA", 1234.5},
          {"BaseCalcICMS", 1234.5},
          {"ValorICMS", 222.21},
          {"OutrasDespesas", 0.125},
          {"ALIQICMS", "18"}});
    // An outgoing CT-e gives a record 70 and a 71 for each line, but no record 50. It has no state
    // registration, which gives "ISENTO", and its 1.005 becomes 101 cents.
    Nota("45", QDate(2023, 3, 10),
         {{"Saida", "X"},
          {"RazaoSocial", "CLIENTE"},
          {"Cnpj/Cpf", "55.666.777/0001-88"},
          {"Uf", "SP"},
          {"Cfop", "6352"},
          {"ValorTotalNOTA", 1.005},
          {"BaseCalcICMS", 0.0},
          {"Cancelada", 1}});
    // This line has a date but no registration and no Cod_ipi, so the record shows "ISENTO" and
    // item 001. The eleven digits of XPED are filled with zeros to 14.
    Linha("45", {{"Modbc", "MG"},
                 {"XPED", "123.456.789-09"},
                 {"IPI", "07/03/2023"},
                 {"LocalEstoque", "9876"},
                 {"ValorUnit", 2.675}});
    // This one has no date and takes the CT-e's, 10/03/2023; of its eleven-digit number 567890
    // remains.
    Linha("45", {{"Modbc", "SP"},
                 {"XPED", "66.777.888/0001-99"},
                 {"NITEMPED", "123.456.789"},
                 {"Cod_ipi", "2"},
                 {"LocalEstoque", "12345678901"},
                 {"ValorUnit", 1500.0}});
    // One day after the end of the period.
    Nota("46", QDate(2023, 4, 1), {{"Saida", "X"}, {"RazaoSocial", "CLIENTE"}, {"Uf", "SP"}});

    // Type and count stand together, "70" and 00000002. The 8 records are 10, 11, one 50, two 70,
    // two 71 and the 90 itself.
    EsperarExportacao("total de registro 70 7000000002 total registros geral 00000008");
    Exportar();

    // The start that the CT-e's record 70 shares with its two records 71, up to the document
    // number.
    const std::string cte = Juntar({"55666777000188", "ISENTO", B(8), "20230310", "SP", "57", "1", B(2), "000045"});
    const std::vector<std::string> registros = {
        Registro10,
        Registro11,
        Juntar({"50", "44555666000177", "0623221360087", B(1), "20230305", "MG", "06", "001", "000123", "1253", "T",
                "0000000123450", "0000000123450", "0000000022221", "0000000000000", "0000000000013", "1800", "N"}),
        Juntar({"70", "44555666000177", "0623221360087", B(1), "20230305", "MG", "57", "1", B(2), "000123", "1253",
                "0000000123450", "00000000123450", "00000000022221", Z(28), "1N"}),
        Juntar({"70", cte, "6352", "0000000000101", Z(56), "1S"}),
        Juntar({"71", cte, "MG", "00012345678909", "ISENTO", B(8), "20230307", "55", "001", "009876", "00000000000268",
                B(12)}),
        Juntar({"71", cte, "SP", "66777888000199", "0000123456789", B(1), "20230310", "55", "002", "567890",
                "00000000150000", B(12)}),
        Juntar({"90", "11222333000181", "0623079040081", B(1), "5000000001", "7000000002", "7100000002", "9900000008",
                B(55), "1"}),
    };
    const std::string bytes = Ler("SINTEGRA TRANSPORTES SÃO JOÃO LTDA Março de 2023.txt");
    EXPECT_EQ(bytes, Arquivo(registros));
    ASSERT_EQ(bytes.size(), 8u * 128);
    // The name starts at byte 30, so its two "Ã" are bytes 43 and 48. In UTF-8 the first would
    // take two bytes and push the second to 49.
    EXPECT_EQ(bytes[43], '\xC3');
    EXPECT_EQ(bytes[48], '\xC3');

    // Records 10 and 11 are logged whole, the others in short form. A section without rows, such
    // as the phone bills, still logs its heading.
    const std::vector<std::string> memo = {
        "REGISTRO 10 COMPLETADO COM SUCESSO",
        Registro10,
        "REGISTRO 11 COMPLETADO COM SUCESSO",
        Registro11,
        "INICIANDO REGISTRO TIPO 50 ENERGIA ELETRICA",
        "50 44555666000177 20230305 NF 000123 T VL 0000000123450 situacao N",
        "INICIANDO REGISTRO TIPO 50 TELEFONE",
        "INICIANDO REGISTRO TIPO 50 ENTRADAS",
        "INCIANDO REGISTRO 70 TRANSPORTE",
        "70 44555666000177 NF 000123 DATA 20230305 VL 0000000123450",
        "70 55666777000188 NF 000045 DATA 20230310 VL 0000000000101",
        "INICIANDO REGISTRO 71 NOTAS TRANSPORTADAS",
        "71 55666777000188 cte 000045 nota  DATA 20230307 VL 00000000000268",
        "71 55666777000188 cte 000045 nota  DATA 20230310 VL 00000000150000",
        "INICIANDO CONTAGEM DE REGISTROS",
        "ARQUIVO SINTEGRA FOI GERADO COM SUCESSO",
    };
    EXPECT_EQ(Ler("DADOS_SINTEGRA Março de 2023.txt"), Arquivo(memo));

    // The labels show the dates as day, month, year, unlike the records, and keep the blanks that
    // fill the fields.
    const std::pair<const char*, std::string> rotulos[] = {{"Label1", "01032023"},
                                                           {"Label2", "31032023"},
                                                           {"Label14", "3"},
                                                           {"Label15", "1"},
                                                           {"Label16", "3"},
                                                           {"Label17", "11222333000181"},
                                                           {"Label18", "0623079040081 "},
                                                           {"Label19", "TRANSPORTES SÃO JOÃO LTDA" + B(10)},
                                                           {"Label20", "BELO HORIZONTE" + B(16)},
                                                           {"Label21", "MG"},
                                                           {"Label22", "3731322212"}};
    for (const auto& [rotulo, texto] : rotulos) EXPECT_EQ(Rotulo(rotulo), texto) << rotulo;
    EXPECT_EQ(janela_->Gauge1->value(), 75);
    GradesLigadas();
    // The export must leave the query with its plain selection, so the note of April, outside the
    // period, counts among the three rows again.
    EXPECT_EQ(modulo_.Query("qnotassai").SQL(), "SELECT * FROM NOTASSAI");
    EXPECT_EQ(DS("qnotassai").RecordCount(), 3);
    QApplication::sendPostedEvents();  // the layout takes the labels' new widths
    EXPECT_EQ(janela_->width(), 1280);
    GravarImagem(janela_, "sintegra-exportacao");
}

// The year comes from the end of the period, the month from its start; the item list is emptied in memory.
TEST_F(ExportacaoSintegra, PeriodoVazio) {
    Inserir("itenssintegra", {{"ITEM", 1}, {"NumNota", 7}});
    DS("tblitenssintegra").Refresh();
    // Proves that there is an item to remove; otherwise the check for an empty list at the end
    // would show nothing.
    ASSERT_FALSE(DS("tblitenssintegra").IsEmpty());
    janela_->D1->setDate(QDate(2024, 12, 1));
    janela_->D2->setDate(QDate(2025, 1, 31));
    // With no record 70 the pair is empty, which leaves two blanks after "70". The 3 records are
    // 10, 11 and 90.
    EsperarExportacao("total de registro 70  total registros geral 00000003");
    Exportar();
    // The first 107 characters of record 10 end with the phone; the two dates and the three option
    // digits after them make up the 126.
    EXPECT_EQ(Ler("SINTEGRA TRANSPORTES SÃO JOÃO LTDA Dezembro de 2025.txt"),
              Arquivo({Juntar({Utf8Prefixo(Registro10, 107), "20241201", "20250131", "331"}), Registro11,
                       Juntar({"90", "11222333000181", "0623079040081", B(1), "9900000003", B(85), "1"})}));
    EXPECT_TRUE(DS("tblitenssintegra").IsEmpty());
    // The row is still in the database table: only the data set was emptied.
    EXPECT_EQ(Consultar("SELECT ITEM FROM itenssintegra"), std::vector<std::vector<std::string>>{{"1"}});
}

// Rows whose fields do not fit get no record, a line each in the log and a count in the summary; the other rows go
// on, and every line keeps 126 characters.
TEST_F(ExportacaoSintegra, RegistrosDeixadosDeFora) {
    // Note 301 has a CNPJ of 15 digits and fails in both records 50 and 70. Note 302 has a rate of
    // 100, which fails record 50 only, since record 70 carries no rate; its line then fails record
    // 71 by its XPED. That makes the four records left out, and leaves 10, 11, the 70 of note 302
    // and 90 in the file.
    const TColunas comum = {{"Uf", "MG"}, {"Serie", "1"}, {"Cfop", "1353"}, {"RazaoSocial", "FORNECEDOR"}};
    TColunas longo = comum, taxa = comum;
    longo.insert(longo.end(), {{"Entrada", "N"}, {"Cnpj/Cpf", "123456789012345"}, {"ALIQICMS", "12"}});
    taxa.insert(taxa.end(), {{"Entrada", "E"}, {"Cnpj/Cpf", "44555666000177"}, {"ALIQICMS", "100"}});
    Nota("301", QDate(2023, 3, 2), longo);
    Nota("302", QDate(2023, 3, 3), taxa);
    Linha("302", {{"Modbc", "MG"}, {"XPED", "112223330001810"}, {"LocalEstoque", "9"}});
    EsperarExportacao(
        "total de registro 70 7000000001 total registros geral 00000004\nRegistros deixados fora do arquivo: 4 "
        "(campos que não cabem no leiaute; veja as linhas do processamento).");
    Exportar();

    const std::string bytes = Ler("SINTEGRA TRANSPORTES SÃO JOÃO LTDA Março de 2023.txt");
    ASSERT_EQ(bytes.size(), 4u * 128);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bytes.substr(i * 128 + 126, 2), "\r\n") << i;
        EXPECT_EQ(bytes.substr(i * 128, 2), std::vector<std::string>({"10", "11", "70", "90"})[i]);
    }
    // The document number starts at byte 45 of the record.
    EXPECT_EQ(bytes.substr(2 * 128 + 45, 6), "000302");
    // Each text includes its line end, so nothing may follow the reason. A refused record 70 logs
    // two lines, one after the other.
    for (const char* linha :
         {"REGISTRO 50 da NF 302 deixado fora do arquivo: ALIQICMS \"100\" não cabe em 4 posições\n",
          "REGISTRO 50 da NF 301 deixado fora do arquivo: Cnpj/Cpf \"123456789012345\" não cabe em 14 posições\n",
          "CTE REGISTRO 70 cte 301 erro dados iniciais\nREGISTRO 70 do CT-e 301 deixado fora do arquivo: Cnpj/Cpf "
          "\"123456789012345\" não cabe em 14 posições\n",
          "REGISTRO 71 do CT-e 302, nota 9 deixado fora do arquivo: XPED \"112223330001810\" não cabe em 14 "
          "posições\n"})
        EXPECT_NE(Memo().find(linha), std::string::npos) << linha;
}

// A company column that does not fit stops the export before any file is written, naming the column; a zip code
// kept as a number gets its leading zero back.
TEST_F(ExportacaoSintegra, ColunasDaEmpresa) {
    const struct {
        const char* Coluna;
        const char* Valor;
        std::string Erro;  // empty: the file is written
    } casos[] = {
        {"Num", "123456",
         "ERRO CRIANDO REGISTRO 11: no cadastro da empresa, Num \"123456\" não cabe em 5 posições. "
         "Corrija o cadastro; o arquivo SINTEGRA não foi gravado."},
        {"Estado", "M",
         "ERRO CRIANDO REGISTRO 10: no cadastro da empresa, Estado \"M\" não tem 2 caracteres. "
         "Corrija o cadastro; o arquivo SINTEGRA não foi gravado."},
        {"Cep", "3013000", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Coluna);
        // Good values for all three columns first, then the case's own, which wins because it is
        // written last.
        Empresa({{"Num", "12"}, {"Estado", "MG"}, {"Cep", "30130-000"}, {c.Coluna, c.Valor}});
        // Removes what an earlier case wrote, so that the check for no files speaks of this run
        // only.
        for (const std::string& f : Arquivos("SINTEGRA")) fs::remove(f);
        if (c.Erro.empty()) {
            EsperarExportacao("total de registro 70  total registros geral 00000003");
        } else {
            prompter_.EsperarMensagem(Atencao);
            prompter_.EsperarErro(c.Erro);
        }
        Exportar();
        if (c.Erro.empty()) {
            // The zip code starts at byte 78 of the second record.
            EXPECT_EQ(Ler("SINTEGRA TRANSPORTES SÃO JOÃO LTDA Março de 2023.txt").substr(128 + 78, 8), "03013000");
        } else {
            EXPECT_TRUE(Arquivos("SINTEGRA").empty());
            // The error is the last line of the log. In a log of one line rfind finds nothing, and
            // npos + 1 is 0, which takes the whole text.
            EXPECT_EQ(Memo().substr(Memo().rfind('\n') + 1), c.Erro);
        }
        GradesLigadas();
    }
}

// The company's name is a bound value of the selections: a quote neither breaks them nor changes what they pick.
TEST_F(ExportacaoSintegra, EmpresaComAspas) {
    Empresa({{"Nome", "D'AVILA TRANSPORTES"}});
    // A bill in the company's own name gets a record 70 but no record 50, so the only record 50
    // expected is that of note 2.
    Nota("1", QDate(2023, 3, 1),
         {{"Entrada", "E"}, {"RazaoSocial", "D'AVILA TRANSPORTES"}, {"Uf", "MG"}, {"ALIQICMS", "18"}});
    Nota("2", QDate(2023, 3, 2), {{"Entrada", "E"}, {"RazaoSocial", "COPASA"}, {"Uf", "MG"}, {"ALIQICMS", "18"}});
    EsperarExportacao("total de registro 70 7000000002 total registros geral 00000006");
    Exportar();
    const std::string bytes = Ler("SINTEGRA D'AVILA TRANSPORTES Março de 2023.txt");
    ASSERT_EQ(bytes.size(), 6u * 128);
    // Joins the type and the document number of the third record: "50" and "000002".
    EXPECT_EQ(bytes.substr(2 * 128, 2) + bytes.substr(2 * 128 + 45, 6), "50000002");
    // In the sixth record, the 90, the pairs begin at byte 30: one record 50, two records 70, then
    // the "99" of the total.
    EXPECT_EQ(bytes.substr(5 * 128 + 30, 22), "5000000001700000000299");
}

// Without the installation folder, or with a company name that cannot name a file, nothing is written anywhere.
TEST_F(ExportacaoSintegra, ArquivoNaoCriado) {
    const struct {
        const char* Caso;
        const char* Nome;
        bool SemPasta;
        std::string Motivo;
    } casos[] = {
        {"sem pasta", "TRANSPORTES SÃO JOÃO LTDA", true,
         "A pasta de instalação \"" + estacao_.Instalacao() +
             "\" não existe; o arquivo \"SINTEGRA TRANSPORTES SÃO JOÃO LTDA Março de 2023.txt\" não foi gravado."},
        {"nome com barra", "ALFA/BETA", false,
         "O nome da empresa \"ALFA/BETA\" não pode ser usado como pasta: contém \"/\" ou \"\\\". Corrija o nome no "
         "cadastro de empresas."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Empresa({{"Nome", c.Nome}});
        // Nothing in the loop makes the folder again, so the second case's name is refused while
        // the folder is missing too.
        if (c.SemPasta) fs::remove_all(estacao_.Instalacao());
        prompter_.EsperarMensagem(Atencao);
        prompter_.EsperarErro("ERRO CRIANDO ARQUIVO SINTEGRA");
        Exportar();
        // The dialog only says that the file failed; the reason is in the log. The whole log is
        // compared, so the second run may not keep the first one's line.
        EXPECT_EQ(Memo(), c.Motivo);
        EXPECT_TRUE(Arquivos("SINTEGRA").empty());
        GradesLigadas();
    }
}

}  // namespace
