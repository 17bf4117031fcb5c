#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QDate>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "CTeIlegivel.h"
#include "CteAtualFixture.h"
#include "TestPaths.h"
#include "app/DialogosEmTransacao.h"
#include "app/NFeArquivoFixture.h"
#include "app/backoffice/sintegra/SINTEGRA.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* FiltroCTe =
    "Arquivos CTe (*-cte.xml)|*-cte.xml|Arquivos XML (*.xml)|*.xml|Todos os Arquivos (*.*)|*.*";
constexpr const char* Icms00 =
    "<ICMS00><CST>00</CST><vBC>1234.56</vBC><pICMS>12.00</pICMS><vICMS>148.15</vICMS></ICMS00>";
constexpr const char* Icms40 = "<ICMS45><CST>40</CST></ICMS45>";
constexpr const char* Tipos =
    " Defina Tipo de Mercadoria: 00-revenda 01-materia 02-embalagem 03-em processo 04-Prod Acab 07-Uso/Cons "
    "99-outros";

// A CT-e of another carrier: the fixture's document with its number, the states of the issuer and the sender,
// its ICMS group and its remark.
struct TCTeTerceiro {
    int Numero = 456;
    std::string EmitUF = "SP", RemUF = "SP";
    std::string Icms = Icms00;
    std::string Obs;
    std::string RemCNPJ = "98765432000110", DestUF = "MG";
};
TCTeTerceiro CTe(int Numero, const char* EmitUF = "SP", const char* RemUF = "SP", const char* Icms = Icms00,
                 const char* Obs = "") {
    return {Numero, EmitUF, RemUF, Icms, Obs, "98765432000110", "MG"};
}

// The SINTEGRA window of the main window of JanelaCteAtual (company "ALFA BETA", CNPJ 12345678000195, MG); the
// CT-e component's pauses are recorded.
class ImportacaoSintegra : public JanelaCteAtual {
protected:
    ImportacaoSintegra() {
        janela_ = new TFRMSINTEGRA(modulo_, &J());
        janela_->show();
        janela_->ROZuCTe1().OnAguardar = [this](int Ms) { esperas_.push_back(Ms); };
        pasta_ = PastaTemporariaTeste();
    }
    ~ImportacaoSintegra() override { delete janela_.data(); }

    std::string Arquivo(const TCTeTerceiro& C) {
        std::string xml = LerArquivoBytes(ArquivoDadosTeste("backoffice/cteProc_terceiro.xml"));
        const std::string numero = std::to_string(C.Numero);
        for (const auto& [de, para] : std::vector<std::pair<std::string, std::string>>{
                 {"<nCT>456</nCT>", "<nCT>" + numero + "</nCT>"},
                 {"EMIT_UF", C.EmitUF},
                 {"REM_UF", C.RemUF},
                 {"REM_CNPJ", C.RemCNPJ},
                 {"DEST_UF", C.DestUF},
                 {"GRUPO_ICMS", C.Icms},
                 {"<OBS_XOBS/>", C.Obs.empty() ? "" : "<xObs>" + C.Obs + "</xObs>"}})
            xml = StringReplace(xml, de, para, true);
        const std::string caminho = pasta_ + "/" + numero + "-cte.xml";
        GravarArquivoTexto(caminho, xml);
        return caminho;
    }
    // The button clicked with the file chosen, then the dialogs Dialogos expects.
    using TDialogos = std::function<void()>;
    void ImportarCTe(const TCTeTerceiro& C, const TDialogos& Dialogos = {}) {
        prompter_.EsperarArquivo("Selecione a CTe", Arquivo(C));
        if (Dialogos) Dialogos();
        Clicar("BitBtn42");
    }
    void ImportarSaida(const TNFeTeste& NF, const TDialogos& Dialogos = {}) {
        prompter_.EsperarArquivo("Selecione a NFE", GravarNFeTeste(NF, pasta_, "saida-" + NF.nNF + "-nfe.xml"));
        if (Dialogos) Dialogos();
        Clicar("BitBtn45");
    }
    void ImportarEntrada(const TNFeTeste& NF, const TDialogos& Dialogos = {}) {
        ImportarEntrada(GravarNFeTeste(NF, pasta_, "entrada-" + NF.nNF + ".xml"), Dialogos);
    }
    void ImportarEntrada(const std::string& Arquivo, const TDialogos& Dialogos = {}) {
        prompter_.EsperarArquivo("Selecione a NFE", Arquivo);
        if (Dialogos) Dialogos();
        Clicar("BitBtn26");
    }
    void Clicar(const char* Botao) {
        auto* botao = janela_->findChild<QPushButton*>(Botao);
        ASSERT_NE(botao, nullptr) << Botao;
        botao->click();
    }

    // The first row of notassai of that number, read on the test's own connection: column to text, "-" for NULL.
    std::map<std::string, std::string> Nota(const std::string& Numero) {
        return Linha("SELECT * FROM notassai WHERE NotaFiscal = ? ORDER BY `INDEX`", {Q(Numero)});
    }
    std::map<std::string, std::string> Linha(const std::string& Sql, const std::vector<QVariant>& Valores) {
        const TResultadoConsulta r = banco_.Conexao().Ler(Sql, Valores);
        std::map<std::string, std::string> linha;
        if (r.Linhas.empty()) return linha;
        for (size_t i = 0; i < r.Colunas.size(); ++i)
            linha[r.Colunas[i]] = r.Linhas[0][i].isNull() ? "-" : r.Linhas[0][i].toString().toStdString();
        return linha;
    }
    // Every row of the tables an import writes, as text.
    std::vector<std::vector<std::string>> Tabelas() {
        std::vector<std::vector<std::string>> todas;
        for (const char* t : {"notassai", "itensnota", "clientes", "transp", "estoque", "materia", "matforn"})
            for (auto& l : Consultar(std::string("SELECT * FROM ") + t)) todas.push_back(l);
        return todas;
    }
    int Contar(const std::string& Tabela) { return std::stoi(Consultar("SELECT COUNT(*) FROM " + Tabela).at(0).at(0)); }
    static QVariant Q(const std::string& T) { return QString::fromStdString(T); }

    static void Conferir(const std::map<std::string, std::string>& Linha,
                         const std::vector<std::pair<std::string, std::string>>& Esperado) {
        ASSERT_FALSE(Linha.empty());
        for (const auto& [coluna, valor] : Esperado) {
            ASSERT_TRUE(Linha.count(coluna)) << coluna;
            EXPECT_EQ(Linha.at(coluna), valor) << coluna;
        }
    }

    QPointer<TFRMSINTEGRA> janela_;
    std::vector<int> esperas_;
    std::string pasta_;
};

// A CT-e issued in another state with ICMS 00: an entry row of model 57 with the ICMS of its group, the carrier
// registered, the regime asked once and kept in capitals, one pause of three seconds; the structure code of the
// SINTEGRA file stays as it was.
TEST_F(ImportacaoSintegra, CTeDeOutroEstado) {
    const QString estrutura = janela_->ComboBox1->currentText();
    ImportarCTe(CTe(456), [this] { prompter_.EsperarPergunta("Informe regime", "Regime", "", "sn"); });
    Conferir(Nota("456"), {{"Entrada", "C"},
                           {"OP4", "57"},
                           {"Cfop", "2352"},
                           {"Cst", "000"},
                           {"BaseCalcICMS", "1234.56"},
                           {"ValorICMS", "148.15"},
                           {"ValorTotalNOTA", "1234.56"},
                           {"OPCIONAL", ""},
                           {"Campo4", "SN"},
                           {"NaturezaOp", "SERVICO DE TRANSPORTE"},
                           {"Chave_acesso", "35230311222333000181570010000004561000004568"},
                           {"OP3", "CTE Entrada"},
                           {"FretePorConta", "1"},
                           {"Cnpj/CpfTRANSP", "11222333000181"},
                           {"Municipio", "SAO PAULO"},
                           {"DataEmissao", "2023-03-15"}});
    EXPECT_EQ(Nota("456").at("ALIQICMS").substr(0, 2), "12");
    Conferir(Linha("SELECT * FROM transp", {}),
             {{"CNPJ", "11222333000181"}, {"CodEmp", "3550308"}, {"Cidade", "SAO PAULO"}, {"Cep", "03001000"}});
    EXPECT_EQ(janela_->ComboBox1->currentText(), estrutura);
    EXPECT_EQ(esperas_, std::vector<int>{3000});
    EXPECT_EQ(DS("tblnota").State(), TDataSetState::dsEdit);
    EXPECT_EQ(janela_->Gauge1->value(), 100);

    // The same file again: only the message; a second carrier's CT-e takes the kept regime without asking.
    ImportarCTe(CTe(456), [this] {
        prompter_.EsperarMensagem(
            "Esta CTe ja esta cadastrada no sistema. Em caso de modificações localize e exclua a CTe 456");
    });
    EXPECT_EQ(Contar("notassai"), 1);
    EXPECT_EQ(Contar("transp"), 1);
    ImportarCTe(CTe(457));
    EXPECT_EQ(Nota("457").at("Campo4"), "SN");
    EXPECT_EQ(Contar("transp"), 1);
}

// A CT-e file whose key (chCTe of its protocol) comes with line breaks and blanks around it, as a file laid out for
// reading carries it, or with a no-break space: the entry row stores the key as read.
TEST_F(ImportacaoSintegra, CTeComAChaveEmOutraForma) {
    const std::string chave = "35230311222333000181570010000004561000004568";
    const std::pair<const char*, std::string> formas[] = {
        {"line breaks and blanks around", "\n        " + chave + "\n      "},
        {"a no-break space after", chave + "\u00a0"},
    };
    bool primeiro = true;
    for (const auto& [caso, forma] : formas) {
        SCOPED_TRACE(caso);
        banco_.Conexao().Executar("DELETE FROM notassai");
        banco_.Conexao().Executar("DELETE FROM itensnota");
        const std::string caminho = Arquivo(CTe(456));
        const std::string xml = LerArquivoBytes(caminho);
        ASSERT_NE(xml.find("<chCTe>" + chave + "</chCTe>"), std::string::npos);
        GravarArquivoTexto(caminho, StringReplace(xml, "<chCTe>" + chave + "</chCTe>", "<chCTe>" + forma + "</chCTe>"));
        prompter_.EsperarArquivo("Selecione a CTe", caminho);
        if (primeiro) prompter_.EsperarPergunta("Informe regime", "Regime", "", "sn");
        primeiro = false;
        Clicar("BitBtn42");
        EXPECT_EQ(Nota("456").at("Chave_acesso"), chave);
    }
}

// The state rules and the ICMS situations: CFOP, CST, exempt texts, the untaxed value and the cleaned remark.
TEST_F(ImportacaoSintegra, CTeRegrasDeEstadoEIcms) {
    const struct {
        const char* Caso;
        TCTeTerceiro CTe;
        std::vector<std::pair<std::string, std::string>> Esperado;
    } casos[] = {
        {"todos em MG, ICMS 40, com observação",
         CTe(501, "MG", "MG", Icms40, "Carga frágil | lado A: topo"),
         {{"Cfop", "1352"},
          {"Cst", "040"},
          {"Descinffiscal", "ISENTO"},
          {"VL_NT", "1234.56"},
          {"BaseCalcICMS", "0"},
          {"OPCIONAL", "Carga fragil . lado A. topo"}}},
        {"todos em MG, ICMS 40, sem observação",
         CTe(502, "MG", "MG", Icms40),
         {{"Cfop", "1352"}, {"Cst", "040"}, {"OPCIONAL", "ISENTO"}}},
        {"fora de MG, ICMS 41",
         CTe(503, "SP", "SP", "<ICMS45><CST>41</CST></ICMS45>"),
         {{"Cfop", "2352"}, {"Cst", "041"}, {"VL_NT", "1234.56"}, {"OPCIONAL", ""}, {"Descinffiscal", "-"}}},
        {"fora de MG, ICMS 90",
         CTe(504, "SP", "SP",
             "<ICMS90><CST>90</CST><pRedBC>10.00</pRedBC><vBC>1111.10</vBC><pICMS>7.00</pICMS><vICMS>77.78</vICMS>"
             "<vCred>0.00</vCred></ICMS90>"),
         {{"Cfop", "2352"}, {"Cst", "090"}, {"BaseCalcICMS", "1111.1"}, {"ValorICMS", "77.78"}, {"VL_NT", "1234.56"}}},
        {"fora de MG, Simples Nacional",
         CTe(505, "SP", "SP", "<ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN>"),
         {{"Cfop", "2352"}, {"Cst", "090"}, {"ValorICMS", "0"}}},
        {"emitente em MG, destinatário em MG, remetente fora",
         CTe(506, "MG"),
         {{"Cfop", "-"}, {"Cst", "000"}, {"ValorICMS", "148.15"}}},
    };
    bool primeiro = true;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        ImportarCTe(c.CTe, [&] {
            if (primeiro) prompter_.EsperarPergunta("Informe regime", "Regime", "", "DC");
        });
        primeiro = false;
        Conferir(Nota(std::to_string(c.CTe.Numero)), c.Esperado);
    }
}

// The own state of the CFOP is the company's: for a company in SP an issuer in SP is in the state.
TEST_F(ImportacaoSintegra, CTeCfopPeloEstadoDaEmpresa) {
    empresas_.Conexao().Executar("UPDATE `empresa` SET `Estado` = 'SP'");
    DS("tblempresa").Refresh();
    const struct {
        TCTeTerceiro CTe;
        const char* Cfop;
    } casos[] = {{CTe(601, "SP", "SP"), "1352"}, {CTe(602, "MG", "MG"), "2352"}};
    bool primeiro = true;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.CTe.Numero);
        ImportarCTe(c.CTe, [&] {
            if (primeiro) prompter_.EsperarPergunta("Informe regime", "Regime", "", "DC");
        });
        primeiro = false;
        EXPECT_EQ(Nota(std::to_string(c.CTe.Numero)).at("Cfop"), c.Cfop);
    }
}

// The note on the transport's substituted ICMS when the company is the sender, by the recipient's state.
TEST_F(ImportacaoSintegra, CTeNotaDeSubstituicao) {
    const struct {
        const char* DestUF;
        const char* Remetente;
        const char* Nota;
    } casos[] = {
        {"SP", "12345678000195",
         "ICMS ST DE TRANSPORTE - RESPONSABILIADE DO ALIENANTE/REMETENTE - COM EMISSÃO DE CTRC NO PERIODO"},
        {"MG", "12345678000195", "ICMS ST DE TRANSPORTE - NÃO SE APLICA O REGIME - TRASNPORTE ISENTO OU NÃO TRIBUTADO"},
        {"AM", "12345678000195",
         "ISENTO - ICMS ST DE TRANSPORTE - RESPONSABILIADE DO ALIENANTE/REMETENTE - COM EMISSÃO DE CTRC NO "
         "PERIODO"},
        {"AM", "98765432000110", "-"},
    };
    int numero = 600;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.DestUF) + " " + c.Remetente);
        TCTeTerceiro cte = CTe(++numero);
        cte.DestUF = c.DestUF;
        cte.RemCNPJ = c.Remetente;
        ImportarCTe(cte, [&] {
            if (numero == 601) prompter_.EsperarPergunta("Informe regime", "Regime", "", "SN");
        });
        EXPECT_EQ(Nota(std::to_string(numero)).at("Descinfcomp"), c.Nota);
    }
}

// The file dialogs with their filters, cancelled: nothing read, nothing written, no question.
TEST_F(ImportacaoSintegra, DialogoCancelado) {
    const auto antes = Tabelas();
    for (const auto& [botao, titulo] :
         {std::pair{"BitBtn42", "Selecione a CTe"}, {"BitBtn45", "Selecione a NFE"}, {"BitBtn26", "Selecione a NFE"}}) {
        SCOPED_TRACE(botao);
        prompter_.EsperarArquivo(titulo, std::nullopt);
        Clicar(botao);
    }
    EXPECT_EQ(Tabelas(), antes);
    EXPECT_TRUE(esperas_.empty());
    EXPECT_EQ(
        prompter_.Registro,
        (std::vector<std::string>{
            std::string("arquivo: Selecione a CTe |  | ") + FiltroCTe + " | ",
            "arquivo: Selecione a NFE |  | Arquivos NFE (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML|Todos os "
            "Arquivos (*.*)|*.* | ",
            "arquivo: Selecione a NFE |  | Todos os Arquivos (*.*)|*.* | ",
        }));
}

// A file of several CT-e: the import takes its first one and reads no other, so a second one that could not be
// read stops nothing.
TEST_F(ImportacaoSintegra, CTeSoOPrimeiroDoArquivoLido) {
    const std::string arquivo = Arquivo(CTe(458));
    GravarArquivoTexto(arquivo, ComCTeIlegivelDepois(LerArquivoBytes(arquivo)));
    prompter_.EsperarArquivo("Selecione a CTe", arquivo);
    prompter_.EsperarPergunta("Informe regime", "Regime", "", "sn");
    Clicar("BitBtn42");
    Conferir(Nota("458"),
             {{"Entrada", "C"}, {"OP4", "57"}, {"Chave_acesso", "35230311222333000181570010000004561000004568"}});
    EXPECT_EQ(Contar("notassai"), 1);
}

// A CT-e numbered like the company's own CT-e: the message naming it, the CT-e and its line untouched.
TEST_F(ImportacaoSintegra, CTeComNumeroDeCTeProprio) {
    NovoCte({{"NotaFiscal", "456"}, {"OP4", "57"}, {"DataEmissao", QDate(2023, 3, 1)}},
            {{{"Descprod", "DESTINATARIO"}}});
    const auto antes = Tabelas();
    ImportarCTe(CTe(456), [this] {
        prompter_.EsperarMensagem(
            "O CT-e da empresa 456 de 01/03/2023 (modelo 57) tem o mesmo número deste documento e não será "
            "alterado. Nada foi importado.");
    });
    EXPECT_EQ(Tabelas(), antes);
}

// An outgoing NF-e numbered like the CT-e, of another day: it and its lines take "-SAI".
TEST_F(ImportacaoSintegra, CTeRenomeiaNotaDeSaida) {
    NovoCte({{"NotaFiscal", "456"}, {"OP4", "55"}, {"DataEmissao", QDate(2023, 3, 1)}}, {{{"Descprod", "ITEM"}}});
    ImportarCTe(CTe(456), [this] {
        prompter_.EsperarMensagem("NF DE SAIDA COM MESMO NUMERO DESTE CTE, A MESMA SERA RENOMEADA PARA 456-SAI");
        prompter_.EsperarMensagem("reconfirindo itens");
        prompter_.EsperarPergunta("Informe regime", "Regime", "", "SN");
    });
    EXPECT_EQ(Nota("456-SAI").at("OP4"), "55");
    EXPECT_EQ(Consultar("SELECT Descprod FROM itensnota WHERE NumNota = '456-SAI'").size(), 1u);
    EXPECT_EQ(Nota("456").at("Entrada"), "C");
}

TProdutoTeste Produto(const std::string& Descricao, const std::string& UCom, const std::string& Icms = "") {
    TProdutoTeste p;
    p.xProd = Descricao;
    p.uCom = UCom;
    if (!Icms.empty()) p.ICMS = Icms;
    return p;
}

// The company's NF-e: the 44 digits of the key, a line per item with its ICMS by regime and its unit, the
// recipient registered once, four of five instalments; importing it again replaces the row and its lines.
TEST_F(ImportacaoSintegra, NFeDeSaida) {
    TNFeTeste nf;
    nf.nNF = "321";
    nf.Produtos = {Produto("Sapato", "prs"),
                   Produto("Fita", "mts",
                           "<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>2.5000</pCredSN>"
                           "<vCredICMSSN>7.50</vCredICMSSN></ICMSSN101>")};
    nf.Pagamentos[0].indPag = "1";
    nf.ComVolume = false;
    for (int i = 1; i <= 5; ++i)
        nf.Duplicatas.push_back({"00" + std::to_string(i), "2030-0" + std::to_string(i) + "-01", "60.00"});
    ImportarSaida(nf, [this] { prompter_.EsperarMensagem("NOVO CLIENTE CADASTRADO."); });

    Conferir(Nota("321"), {{"Saida", "X"},
                           {"OP4", "55"},
                           {"Chave_acesso", nf.Chave},
                           {"CondicaoPag", "A PRAZO"},
                           {"BOLETO4", "004"},
                           {"VALOR4", "60"},
                           {"VENC4", "2030-04-01"},
                           {"Cod Tribut", "101"},
                           {"Cnpj/Cpf", "11222333000181"},
                           {"Quantidade", "-"},
                           {"Especie", "-"},
                           {"ValorFrete", "45.5"}});
    const auto linhas = Consultar("SELECT CST, Valoricms, Unid FROM itensnota WHERE NumNota = '321' ORDER BY ITEM");
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0], (std::vector<std::string>{"000", "36", "PAR"}));
    EXPECT_EQ(linhas[1], (std::vector<std::string>{"101", "0", "MTS"}));
    EXPECT_EQ(Contar("clientes"), 1);
    EXPECT_EQ(Contar("estoque"), 2);

    ImportarSaida(nf, [this] { prompter_.EsperarMensagem("NF DE SAIDA COM MESMO NUMERO ENCONTRADA E SERA EXCLUIDA"); });
    EXPECT_EQ(Contar("notassai"), 1);
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM itensnota WHERE NumNota = '321'").at(0).at(0), "2");
    EXPECT_EQ(Contar("clientes"), 1);
    EXPECT_EQ(Contar("estoque"), 2);
}

// A file of several documents: the imports take its first NF-e and read no other, so a second one that could not
// be read stops nothing.
TEST_F(ImportacaoSintegra, NFeSoAPrimeiraDoArquivoLida) {
    TNFeTeste nf, ilegivel;
    nf.nNF = "330";
    ilegivel.dhEmi = "ontem";
    const auto documento = [](const TNFeTeste& N) {
        const std::string xml = N.Xml();
        return xml.substr(xml.find("?>") + 2);
    };
    const std::string arquivo = pasta_ + "/lote-nfe.xml";
    GravarArquivoTexto(arquivo, "<lote>" + documento(nf) + documento(ilegivel) + "</lote>");
    prompter_.EsperarArquivo("Selecione a NFE", arquivo);
    prompter_.EsperarMensagem("NOVO CLIENTE CADASTRADO.");
    Clicar("BitBtn45");
    Conferir(Nota("330"), {{"Saida", "X"}, {"Chave_acesso", nf.Chave}});
    EXPECT_EQ(Contar("notassai"), 1);
}

// A supplier's NF-e ("Fornecedor Teste Ltda"): the entry row and CFOP, the stock units, the box message, a new
// product asked for its code (again while the code is taken) and type and registered in the three stock tables, a
// known one updated.
TEST_F(ImportacaoSintegra, NFeDeEntrada) {
    Inserir("estoque", {{"ITENSCOMPOSICAO", 7}, {"CodBarra", "5"}, {"Descricao", "COLA"}, {"QtdDefault", "10"}});
    Inserir("matforn", {{"NumCLI", 1}, {"CodBarra", "5"}, {"Referencia", "COLA"}});
    TNFeTeste nf;
    nf.nNF = "700";
    nf.EmitCNPJ = "98765432000110";
    nf.EmitNome = "Fornecedor Teste Ltda";
    TProdutoTeste tecido = Produto("Tecido", "mts");
    tecido.vUnCom = "2.3450000000";
    nf.Produtos = {tecido, Produto("Cola", "h18"), Produto("Caixa", "cx")};
    ImportarEntrada(nf, [this] {
        prompter_.EsperarPergunta("informe novo codigo do produto", "P1 Tecido Codigo sugerido: 8", "", "");
        prompter_.EsperarPergunta("Tipo Mercadoria", std::string("Tecido") + Tipos, "", "");
        prompter_.EsperarMensagem("aLIQUOTA P/ CAIXAS NO CADASTRO DEVE SER 12%");
        prompter_.EsperarPergunta("informe novo codigo do produto", "P3 Caixa Codigo sugerido: 9", "", "5");
        prompter_.EsperarMensagem("O codigo 5 ja existe no estoque. Informe outro codigo.");
        prompter_.EsperarPergunta("informe novo codigo do produto", "P3 Caixa Codigo sugerido: 9", "", "CX-1");
        prompter_.EsperarPergunta("Tipo Mercadoria", std::string("Caixa") + Tipos, "", "00");
    });

    Conferir(Nota("700"), {{"Entrada", "X"},
                           {"Saida", "-"},
                           {"Cfop", "2101"},
                           {"NaturezaOp", "COMPRA DE MATERIA PRIMA"},
                           {"RazaoSocial", "Fornecedor Teste Ltda"},
                           {"Regime", "SN"}});
    const auto linhas =
        Consultar("SELECT Unid, ValorUnit, CodBarra, Cfop FROM itensnota WHERE NumNota = '700' ORDER BY ITEM");
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[0], (std::vector<std::string>{"MET", "2.35", "8", "2101"}));
    EXPECT_EQ(linhas[1][0], "LT");
    EXPECT_EQ(linhas[1][2], "5");
    EXPECT_EQ(linhas[2][0], "CX");
    EXPECT_EQ(linhas[2][2], "CX-1");
    Conferir(Linha("SELECT * FROM estoque WHERE CodBarra = '8'", {}),
             {{"ITENSCOMPOSICAO", "8"}, {"Grupo", "01"}, {"Unidade", "MET"}, {"Preco", "2.35"}, {"QtdDefault", "2"}});
    Conferir(Linha("SELECT * FROM estoque WHERE CodBarra = 'CX-1'", {}), {{"ITENSCOMPOSICAO", "9"}, {"Grupo", "00"}});
    Conferir(Linha("SELECT * FROM estoque WHERE CodBarra = '5'", {}), {{"Preco", "150"}, {"QtdDefault", "12"}});
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM materia WHERE CodBarra IN ('8', 'CX-1')").at(0).at(0), "2");
    Conferir(Linha("SELECT * FROM matforn WHERE CodBarra = '8'", {}),
             {{"Referencia", "TECIDO"}, {"Codprod", "P1"}, {"Unid", "MET"}});
    EXPECT_EQ(esperas_, std::vector<int>{3000});
}

// The entry's notices and questions (a new product's code, asked again while it is taken, and type; the box notice)
// wait for the clerk with no transaction of the station open, so that no other station waits for the answer; the
// NF-e is then stored as answered.
TEST_F(ImportacaoSintegra, NFeDeEntradaPerguntaForaDaTransacao) {
    Inserir("estoque", {{"ITENSCOMPOSICAO", 7}, {"CodBarra", "5"}, {"Descricao", "COLA"}, {"QtdDefault", "10"}});
    TNFeTeste nf;
    nf.nNF = "701";
    nf.EmitCNPJ = "98765432000110";
    nf.EmitNome = "Fornecedor Teste Ltda";
    nf.Produtos = {Produto("Tecido", "mts"), Produto("Caixa", "cx")};
    TDialogosEmTransacao dialogos(prompter_, modulo_.zconection_talvi, banco_.Conexao());
    ImportarEntrada(nf, [this] {
        prompter_.EsperarPergunta("informe novo codigo do produto", "P1 Tecido Codigo sugerido: 8", "", "");
        prompter_.EsperarPergunta("Tipo Mercadoria", std::string("Tecido") + Tipos, "", "");
        prompter_.EsperarMensagem("aLIQUOTA P/ CAIXAS NO CADASTRO DEVE SER 12%");
        prompter_.EsperarPergunta("informe novo codigo do produto", "P2 Caixa Codigo sugerido: 9", "", "5");
        prompter_.EsperarMensagem("O codigo 5 ja existe no estoque. Informe outro codigo.");
        prompter_.EsperarPergunta("informe novo codigo do produto", "P2 Caixa Codigo sugerido: 9", "", "");
        prompter_.EsperarPergunta("Tipo Mercadoria", std::string("Caixa") + Tipos, "", "00");
    });
    EXPECT_EQ(dialogos.EmTransacao, std::vector<std::string>{});
    EXPECT_EQ(Consultar("SELECT CodBarra, ITENSCOMPOSICAO, Grupo FROM estoque WHERE Descricao <> 'COLA' ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"8", "8", "01"}, {"9", "9", "00"}}));
    EXPECT_EQ(Consultar("SELECT CodBarra FROM itensnota WHERE NumNota = '701' ORDER BY ITEM"),
              (std::vector<std::vector<std::string>>{{"8"}, {"9"}}));
}

// A supplier's authorized NF-e whose total and key start with a character reference padded with zeros, as XML allows
// (the signature covers the character and stays valid): the entry is recorded with its total and its key.
TEST_F(ImportacaoSintegra, NFeDeEntradaComReferenciasLongasGravaTotalEChave) {
    Inserir("estoque", {{"ITENSCOMPOSICAO", 7}, {"CodBarra", "5"}, {"Descricao", "COLA"}, {"QtdDefault", "10"}});
    Inserir("matforn", {{"NumCLI", 1}, {"CodBarra", "5"}, {"Referencia", "COLA"}});
    const struct {
        const char* numero;
        std::string total, chave;  // the references for "3" of the total and of the key
    } casos[] = {
        {"703", "&#00000000051;", "&#x00000000033;"},
        {"704", "&#x" + std::string(55, '0') + "33;", "&#" + std::string(56, '0') + "51;"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        TNFeTeste nf;
        nf.nNF = c.numero;
        nf.EmitCNPJ = "98765432000110";
        nf.Produtos = {Produto("Cola", "UN")};
        nf.Processada = true;
        const std::string arquivo = pasta_ + "/referencias-" + nf.nNF + ".xml";
        GravarArquivoTexto(arquivo, StringReplace(StringReplace(nf.Xml(), "<vNF>3", "<vNF>" + c.total), "Id=\"NFe3",
                                                  "Id=\"NFe" + c.chave));
        ImportarEntrada(arquivo);
        Conferir(Nota(c.numero), {{"Entrada", "X"}, {"ValorTotalNOTA", "300"}, {"Chave_acesso", nf.Chave}});
    }
}

// A returned sale: its nature, the return CFOP and the referenced invoice's number.
TEST_F(ImportacaoSintegra, NFeDeDevolucao) {
    Inserir("estoque", {{"ITENSCOMPOSICAO", 7}, {"CodBarra", "5"}, {"Descricao", "COLA"}, {"QtdDefault", "1"}});
    Inserir("matforn", {{"NumCLI", 1}, {"CodBarra", "5"}, {"Referencia", "COLA"}});
    TNFeTeste nf;
    nf.nNF = "701";
    nf.EmitCNPJ = "98765432000110";
    nf.natOp = "DEVOLUÇÃO DE VENDA";
    nf.NFrefNNF = "77";
    TProdutoTeste cola = Produto("Cola", "UN");
    cola.CFOP = "6202";
    nf.Produtos = {cola};
    ImportarEntrada(nf, [this] {
        prompter_.EsperarMensagem(
            "DEVERA HAVER TEXTO NA DESCRICAO DE COMPLEMENTO P/ SAIR NO C113 DO SPED E N° DA NF REF");
        prompter_.EsperarMensagem("OBRIGATORIO CONSTAR DADOS ADICIONAIS DA NF REFERENTE PARA SPED.");
    });
    Conferir(Nota("701"), {{"NaturezaOp", "DEVOLUCAO DE VENDA"}, {"Cfop", "2201"}, {"Redespacho", "77"}});
}

// A supplier's NF-e numbered like an outgoing note: the outgoing note and its lines take "-SAI".
TEST_F(ImportacaoSintegra, NFeDeEntradaRenomeiaSaida) {
    Inserir("estoque", {{"ITENSCOMPOSICAO", 7}, {"CodBarra", "5"}, {"Descricao", "COLA"}, {"QtdDefault", "1"}});
    Inserir("matforn", {{"NumCLI", 1}, {"CodBarra", "5"}, {"Referencia", "COLA"}});
    NovoCte({{"NotaFiscal", "702"}, {"OP4", "55"}, {"DataEmissao", QDate(2023, 3, 1)}}, {{{"Descprod", "ITEM"}}});
    TNFeTeste nf;
    nf.nNF = "702";
    nf.EmitCNPJ = "98765432000110";
    nf.Produtos = {Produto("Cola", "UN")};
    ImportarEntrada(nf, [this] {
        prompter_.EsperarMensagem("NF DE SAIDA COM MESMO NUMERO ENCONTRADA, A MESMA SERA RENOMEIADA PARA 702-SAI");
    });
    EXPECT_EQ(Nota("702-SAI").at("OP4"), "55");
    EXPECT_EQ(Consultar("SELECT Descprod FROM itensnota WHERE NumNota = '702-SAI'").size(), 1u);
    EXPECT_EQ(Nota("702").at("Entrada"), "X");
    EXPECT_EQ(Consultar("SELECT CodBarra FROM itensnota WHERE NumNota = '702'"),
              (std::vector<std::vector<std::string>>{{"5"}}));
}

// An NF-e of either way numbered like the company's own CT-e: the message, nothing changed.
TEST_F(ImportacaoSintegra, NFeComNumeroDeCTeProprio) {
    NovoCte({{"NotaFiscal", "123"}, {"OP4", "57"}, {"DataEmissao", QDate(2023, 3, 1)}}, {{{"Descprod", "DEST"}}});
    const auto antes = Tabelas();
    const std::string conflito =
        "O CT-e da empresa 123 de 01/03/2023 (modelo 57) tem o mesmo número deste documento e não será alterado. "
        "Nada foi importado.";
    TNFeTeste nf;
    ImportarSaida(nf, [&] { prompter_.EsperarMensagem(conflito); });
    nf.EmitCNPJ = "98765432000110";
    ImportarEntrada(nf, [&] { prompter_.EsperarMensagem(conflito); });
    EXPECT_EQ(Tabelas(), antes);
}

// A failure at the second line of an incoming NF-e: the error shown and every table as it was.
TEST_F(ImportacaoSintegra, FalhaDesfazTudo) {
    Inserir("estoque", {{"ITENSCOMPOSICAO", 7}, {"CodBarra", "5"}, {"Descricao", "COLA"}, {"QtdDefault", "1"}});
    Inserir("matforn", {{"NumCLI", 1}, {"CodBarra", "5"}, {"Referencia", "COLA"}});
    Inserir("estoque", {{"ITENSCOMPOSICAO", 8}, {"CodBarra", "6"}, {"Descricao", "COLA 2"}, {"QtdDefault", "1"}});
    Inserir("matforn", {{"NumCLI", 1}, {"CodBarra", "6"}, {"Referencia", "COLA 2"}});
    banco_.Conexao().Executar(
        "CREATE TRIGGER recusa_linha BEFORE INSERT ON itensnota FOR EACH ROW BEGIN IF NEW.CodBarra = '6' THEN "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'linha recusada'; END IF; END");
    const auto antes = Tabelas();
    TNFeTeste nf;
    nf.nNF = "800";
    nf.EmitCNPJ = "98765432000110";
    nf.Produtos = {Produto("Cola", "UN"), Produto("Cola 2", "UN")};
    prompter_.EsperarArquivo("Selecione a NFE", GravarNFeTeste(nf, pasta_, "entrada.xml"));
    try {
        janela_->BitBtn26Click();
        ADD_FAILURE() << "a linha recusada passou";
    } catch (const EBancoDados& e) {
        EXPECT_NE(std::string(e.what()).find("linha recusada"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Tabelas(), antes);
    EXPECT_FALSE(DS("tblnota").Editando());
}

}  // namespace
