// The columns a processed CT-e file writes into its record and invoice line, loader by loader, read back from the
// database after the window's own operations.
#include "app/cte/importacao/ImportacaoCTe.h"

#include <functional>
#include <string>

#include <QListWidget>

#include "ImportacaoCTeFixture.h"
#include "app/dados/EsquemaBanco.h"
#include "fiscal/cte/pcteCTe.h"
#include "fiscal/cte/pcteCTeCampos.h"
#include "fiscal/cte/pcteCTeCampos_partes.h"

using namespace cte;

namespace {

using C = TCarregadorCTe;

struct CasoColuna {
    const char* Nome;
    C Carregador;  // LoteComConsulta, UmArquivo or RegistroAtual
    std::function<void(TCTe&)> Ajuste;
    // The record 7 as it stands before the import, the current record for RegistroAtual (which always has one);
    // for the other loaders none when empty.
    TColunas Existente;
    const char* Tabela;  // notassai or itensnota
    const char* Coluna;
    QVariant Esperado;  // text, or a number compared as such
};

void ValorDaCarga(TCTe& c, double v) { c.vPrest.vTPrest = v; }

void Tomador4(TCTe& c) {
    TToma4& t = c.ide.toma4;
    t.toma = tmOutros;
    t.CNPJCPF = "33444555000181";
    t.IE = "ISENTO";
    t.xNome = "TOMADOR DE OUTRA PARTE";
    t.enderToma = c.rem.enderReme;
}

const CasoColuna Casos[] = {
    // The sender: a CEP with a leading zero keeps its 8 digits; the number drops its zeros except in the one-file
    // append loader; the town in upper case, accents included.
    {"cep", C::LoteComConsulta, {}, {}, "notassai", "Cep", "01310100"},
    {"numero", C::LoteComConsulta, {}, {}, "notassai", "Num", "12"},
    {"numero copiado", C::UmArquivo, {}, {}, "notassai", "Num", "0012"},
    {"municipio", C::LoteComConsulta, {}, {}, "notassai", "Municipio", "SÃO PAULO"},
    // The invoice line: the recipient's CEP, the NF-e number inside its key, the unit value rounded half up.
    {"cep da linha", C::LoteComConsulta, {}, {}, "itensnota", "ICMSSN500", "04538132"},
    {"numero da NF-e", C::UmArquivo, {}, {}, "itensnota", "LocalEstoque", "000012345"},
    {"unitario acima",
     C::UmArquivo,
     [](TCTe& c) { ValorDaCarga(c, 1234.5678); },
     {},
     "itensnota",
     "ValorUnit",
     1234.57},
    {"unitario abaixo",
     C::UmArquivo,
     [](TCTe& c) { ValorDaCarga(c, 1234.5649); },
     {},
     "itensnota",
     "ValorUnit",
     1234.56},
    {"unitario zero", C::UmArquivo, [](TCTe& c) { ValorDaCarga(c, 0.004); }, {}, "itensnota", "ValorUnit", 0.0},
    {"chave da NF-e",
     C::UmArquivo,
     {},
     {},
     "itensnota",
     "Cor",
     QString::fromStdString(ImportacaoCTeTeste::ChaveNFe12345())},
    // Numbers go into text columns in the workstation's format.
    {"volumes", C::RegistroAtual, {}, {{"Quantidade", "0"}}, "notassai", "Quantidade", "12"},
    {"peso", C::RegistroAtual, {}, {}, "notassai", "PesoBruto", "1250,5"},
    {"peso da linha", C::UmArquivo, {}, {}, "itensnota", "QteComprada", "1250,5"},
    // The observation stays only for an issuer in Minas Gerais, written in any case.
    {"emitente mg",
     C::RegistroAtual,
     [](TCTe& c) { c.emit.enderEmit.UF = "mg"; },
     {{"OPCIONAL", "Obs antiga"}},
     "notassai",
     "OPCIONAL",
     "Obs antiga"},
    {"emitente SP", C::RegistroAtual, {}, {{"OPCIONAL", "Obs antiga"}}, "notassai", "OPCIONAL", ""},
    // The payer: sender and dispatcher "0", receiver and recipient "1", another payer leaves the column.
    {"tomador outro", C::RegistroAtual, Tomador4, {{"FretePorConta", "1"}}, "notassai", "FretePorConta", "1"},
    {"tomador destinatario",
     C::RegistroAtual,
     [](TCTe& c) { c.ide.toma03.Toma = tmDestinatario; },
     {{"FretePorConta", "0"}},
     "notassai",
     "FretePorConta",
     "1"},
    {"tomador expedidor",
     C::RegistroAtual,
     [](TCTe& c) { c.ide.toma03.Toma = tmExpedidor; },
     {{"FretePorConta", "1"}},
     "notassai",
     "FretePorConta",
     "0"},
    // The batch flags are the batch loaders' alone.
    {"flag do lote", C::LoteComConsulta, {}, {}, "notassai", "fichavale", "1"},
    {"flag fora do lote", C::RegistroAtual, {}, {{"fichavale", "0"}}, "notassai", "fichavale", "0"},
    {"linha fora do lote", C::UmArquivo, {}, {}, "itensnota", "cteenviado", QVariant()},
    // The issuer kept as the record's carrier is a copy for reference, stored as its column holds it.
    {"endereco do transportador",
     C::LoteComConsulta,
     [](TCTe& c) { c.emit.enderEmit.xLgr = std::string(58, 'R') + " Ação"; },
     {},
     "notassai",
     "EnderecoTRANSP",
     QString::fromStdString(std::string(58, 'R') + " A")},
    // The client's phone fills an empty Campo3 only.
    {"telefone do cliente", C::LoteComConsulta, {}, {}, "notassai", "Campo3", "1133332222"},
    {"telefone mantido", C::RegistroAtual, {}, {{"Campo3", "0800"}}, "notassai", "Campo3", "0800"},
    {"telefone no um arquivo", C::UmArquivo, {}, {}, "notassai", "Campo3", QVariant()},
};

class ColunasImportadas : public ImportacaoCTeTeste {
protected:
    void Carregar(const CasoColuna& Caso) {
        Executar("DELETE FROM `notassai`");
        Executar("DELETE FROM `itensnota`");
        LimparPastaCTe();
        const std::string arquivo = GravarCTe("007-cte.xml", 7, Caso.Ajuste);
        MostrarAba();
        if (Caso.Carregador == C::RegistroAtual || !Caso.Existente.empty()) {
            TColunas colunas = Caso.Existente;
            colunas.insert(colunas.begin(), {{"NotaFiscal", "7"}, {"Serie", "1"}, {"Saida", "X"}});
            Inserir("notassai", colunas);
        }
        Reler();
        switch (Caso.Carregador) {
            case C::LoteComConsulta:
                J().BitBtn64Click();
                break;
            case C::UmArquivo:
                prompter_.EsperarArquivo("Selecione o CT-e", arquivo);
                J().BitBtn51Click();
                break;
            default:
                ASSERT_TRUE(Nota().Locate("NotaFiscal", {"7"}));
                prompter_.EsperarArquivo("Selecione o CT-e", arquivo);
                J().BitBtn42Click();
        }
    }
};

TEST_F(ColunasImportadas, CadaColunaComoOCarregadorEscreve) {
    Inserir("clientes", {{"CNPJ", "11444777000161"}, {"Telefone", "1133332222"}});
    for (const CasoColuna& c : Casos) {
        SCOPED_TRACE(c.Nome);
        Carregar(c);
        const std::string chave = std::string(c.Tabela) == "notassai" ? "NotaFiscal" : "NumNota";
        const auto linhas =
            Consultar("SELECT `" + std::string(c.Coluna) + "` FROM `" + c.Tabela + "` WHERE `" + chave + "` = '7'");
        ASSERT_EQ(linhas.size(), 1u);
        const QVariant& lido = linhas[0][0];
        if (c.Esperado.typeId() == QMetaType::Double)
            EXPECT_NEAR(lido.toDouble(), c.Esperado.toDouble(), 1e-9);
        else if (c.Esperado.isNull())
            EXPECT_TRUE(lido.isNull()) << lido.toString().toStdString();
        else
            EXPECT_EQ(lido.toString(), c.Esperado.toString());
    }
}

// The record that "Carregar CT-eletronico" writes into keeps its key, and the numbers of the imported records
// are added to the list; the IMPORTAR CTE loaders empty it first.
TEST_F(ColunasImportadas, ListaDosNumerosImportados) {
    J().ListBox1->addItem("anterior");
    Carregar({"", C::RegistroAtual, {}, {{"Campo1", "x"}}, "notassai", "Campo1", {}});
    EXPECT_EQ(J().ListBox1->count(), 2);
    EXPECT_EQ(J().ListBox1->item(1)->text(), "7");
    Carregar({"", C::UmArquivo, {}, {}, "notassai", "Campo1", {}});
    ASSERT_EQ(J().ListBox1->count(), 1);
    EXPECT_EQ(J().ListBox1->item(0)->text(), "7");
}

// Every text a loader writes and the CT-e writer reads back from the record or its first line (sender, other
// payer, recipient, nature) has a column as wide as the CT-e layout allows it, so that the loader stores it whole.
TEST(ImportacaoCTe, ColunasLidasPeloCTeGuardamOLeiaute) {
    namespace L = layout;
    const struct {
        const char* Tabela;
        const char* Coluna;
        const TCampoLayout& Campo;
    } casos[] = {
        {"notassai", "NaturezaOp", L::ide::natOp},
        {"notassai", "Cnpj/Cpf", L::rem.CNPJ},
        {"notassai", "InscEstadual", L::rem.IE},
        {"notassai", "RazaoSocial", L::rem.xNome},
        {"notassai", "Fantasia", L::toma4.xFant},
        {"notassai", "Fone/Fax", L::toma4.fone},
        {"notassai", "Endereco", L::rem.Endereco.xLgr},
        {"notassai", "Num", L::rem.Endereco.nro},
        {"notassai", "Bairro/Distrito", L::rem.Endereco.xBairro},
        {"notassai", "Municipio", L::rem.Endereco.xMun},
        {"itensnota", "XPED", L::dest.CNPJ},
        {"itensnota", "NITEMPED", L::dest.IE},
        {"itensnota", "Descprod", L::dest.xNome},
        {"itensnota", "INFO_FCI", L::dest.Endereco.xLgr},
        {"itensnota", "INDTOT", L::dest.Endereco.nro},
        {"itensnota", "CodBarra", L::dest.Endereco.xBairro},
        {"itensnota", "FCI", L::dest.Endereco.xMun},
        {"itensnota", "Modbc", L::dest.Endereco.UF},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Tabela) + "." + c.Coluna);
        for (const char* tabela : {c.Tabela, std::string(c.Tabela) == "notassai" ? "notassaitemp" : c.Tabela}) {
            const TColunaEsquema* coluna = TabelaEsquema(tabela).Coluna(c.Coluna);
            ASSERT_NE(coluna, nullptr) << tabela;
            EXPECT_GE(coluna->Tamanho, c.Campo.max) << tabela;
        }
    }
}

}  // namespace
