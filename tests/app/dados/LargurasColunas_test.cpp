#include "app/dados/LargurasColunas.h"

#include <map>
#include <span>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "ColunasServidor.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/EsquemaBanco.h"
#include "platform/db/EscritorDDL.h"

namespace {

// The columns as a company database made before the widening holds them, each with a value as long as it took.
struct TColunaAntiga {
    const char* tabela;
    const char* coluna;
    const char* tipoAntigo;
    const char* valor;
};
const TColunaAntiga Antigas[] = {
    // the program's own texts
    {"notassai", "Cod Tribut", "varchar(1)", "1"},
    {"notatemp", "Cod Tribut", "varchar(1)", "1"},
    {"notassaitemp", "Cod Tribut", "varchar(1)", "1"},
    {"itensnota", "Unid", "varchar(15)", "CAIXA COM 12 UN"},
    {"lancbanco", "Formpag", "varchar(10)", "30/60/90 d"},
    {"lancbanco", "CODRED", "varchar(10)", "1.1.01.001"},
    {"lancbanco", "EspecieNota", "varchar(5)", "PROMI"},
    // the parties of the documents
    {"clientes", "Nome", "varchar(40)", "Comércio de Calçados São João da Boa Vi"},
    {"clientes", "Endereco", "varchar(40)", "Avenida Governador Valadares, até o fim"},
    {"clientes", "NUM", "varchar(6)", "000123"},
    {"clientes", "Bairro", "varchar(30)", "Jardim São Conrado de Ipanema"},
    {"clientes", "Cidade", "varchar(20)", "Sao Joao da Boa Vist"},
    {"clientes", "FANTASIA", "varchar(50)", "Calçados Boa Vista"},
    {"transp", "Nome", "varchar(50)", "Transportes Ação Ltda"},
    {"transp", "Endereco", "varchar(40)", "Rua Um"},
    {"transp", "Num", "varchar(6)", "12"},
    {"transp", "Bairro", "varchar(30)", "Centro"},
    {"transp", "Cidade", "varchar(30)", "Itaúna"},
    {"notassai", "Endereco", "varchar(40)", "Rua Dois"},
    {"notassai", "Num", "varchar(6)", "00045"},
    {"notassai", "Bairro/Distrito", "varchar(40)", "Vila Ação"},
    {"notassai", "Municipio", "varchar(40)", "Divinópolis"},
    {"notassai", "Complemento", "varchar(50)", "Galpão 3"},
    {"notassai", "Transportador", "varchar(50)", "Transportes Ação"},
    {"notassai", "MunicipioTRANSP", "varchar(40)", "Betim"},
    {"notassai", "Especie", "varchar(10)", "CAIXAS"},
    {"notassai", "Marca", "varchar(20)", "ACAO"},
    {"notassai", "Fantasia", "varchar(50)", "Ação Cargas"},
    {"notassai", "Recebedor", "varchar(50)", "fiscal@acao.com.br"},
    // the nature of operation, cut to 50 characters before its column took the CT-e's 60
    {"notassai", "NaturezaOp", "varchar(50)", "5351 Prestação de serviço de transporte para execu"},
    {"notassaitemp", "NaturezaOp", "varchar(50)", "5351 Prestação de serviço de transporte para execu"},
    {"notatemp", "Recebedor", "varchar(50)", "fiscal@acao.com.br"},
    {"notatemp", "Municipio", "varchar(40)", "Contagem"},
    {"notassaitemp", "Municipio", "varchar(40)", "Contagem"},
    {"itensnota", "CodBarra", "varchar(50)", "Bairro Ação"},
    {"itensnota", "INDTOT", "varchar(10)", "00012"},
    {"itensnota", "FCI", "varchar(50)", "Sao Joao da Boa Vist"},
    {"itensnota", "OP1", "varchar(50)", "SAPATOS"},
    // what the entry of a supplier's NF-e copies into its lines and the stock tables
    {"itensnota", "OP2", "varchar(50)", "PARAFUSO SEXTAVADO DE AÇO"},
    {"itensnota", "INFO_FCI", "varchar(250)", "Lote de produção 12"},
    // the recipient's country of an NF-e the CT-e carries
    {"itensnota", "ICMSSN202", "varchar(20)", "ESTADOS UNIDOS DA AM"},
    {"estoque", "Unidade", "varchar(3)", "PCT"},
    {"estoque", "Fornecedor", "varchar(50)", "Comércio de Peças Ação Ltda"},
    {"estoque", "Referencia", "varchar(50)", "PARAFUSO SEXTAVADO DE AÇO"},
    {"materia", "Unidade", "varchar(3)", "UN"},
    {"materia", "Fornecedor", "varchar(50)", "Comércio de Peças Ação Ltda"},
    {"matforn", "Codprod", "varchar(50)", "P-0012"},
    {"matforn", "Referencia", "varchar(100)", "PARAFUSO SEXTAVADO DE AÇO"},
    {"matforn", "Descprod", "varchar(30)", "PARAFUSO SEXTAVADO"},
    // the manifest's cargo value, in whole reais (a decimal now, which takes cents)
    {"mdfe", "nf1a", "int(10)", "25000"},
};

// The companies table as a companies database made before its columns were widened holds it.
const TColunaAntiga AntigasEmpresas[] = {
    {"empresa", "Nome", "varchar(50)", "Transportadora e Distribuidora Mineira de Calçados"},
    {"empresa", "Endereco", "varchar(40)", "Avenida Governador Valadares, até o fim"},
    {"empresa", "Num", "varchar(6)", "KM 512"},
    {"empresa", "Complemento", "varchar(50)", "Galpão 3"},
    {"empresa", "Bairro", "varchar(30)", "Jardim São Conrado de Ipanema"},
    {"empresa", "Cidade", "varchar(30)", "Sao Joao da Boa Vista"},
};

// A database of that kind made before the columns were widened (each as narrow as it was, holding a value) gets the
// schema's columns from the changes for its kind, keeps every value, and a second run sends nothing.
void ConferirAlargamento(TBancoTemporario& Banco, TBancoEsquema Tipo, std::span<const TColunaAntiga> Colunas) {
    auto& conexao = Banco.Conexao();
    CriarBancoDoEsquema(conexao, Tipo, Banco.Nome());
    std::map<std::string, std::vector<const TColunaAntiga*>> porTabela;
    for (const auto& a : Colunas) {
        conexao.Executar("ALTER TABLE " + Identificador(a.tabela) + " MODIFY " + Identificador(a.coluna) + " " +
                         a.tipoAntigo + " NULL DEFAULT NULL");
        porTabela[a.tabela].push_back(&a);
    }
    for (const auto& [tabela, colunas] : porTabela) {
        std::string nomes, marcas;
        std::vector<QVariant> valores;
        for (const TColunaAntiga* a : colunas) {
            nomes += (nomes.empty() ? "" : ", ") + Identificador(a->coluna);
            marcas += marcas.empty() ? "?" : ", ?";
            valores.push_back(QString::fromUtf8(a->valor));
        }
        conexao.Executar("INSERT INTO " + Identificador(tabela) + " (" + nomes + ") VALUES (" + marcas + ")", valores);
    }
    const std::vector<std::string> esperado = [&] {
        TBancoTemporario novo("_novo");
        CriarBancoDoEsquema(novo.Conexao(), Tipo, novo.Nome());
        return RetratoDoBanco(novo.Conexao(), novo.Nome());
    }();
    ASSERT_NE(RetratoDoBanco(conexao, Banco.Nome()), esperado);
    const auto ajustes = AjustesLarguras(Tipo);
    ASSERT_EQ(ajustes.size(), porTabela.size());
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        for (const auto& a : ajustes) {
            const TResultadoAjuste feito = AjustarTabela(conexao, a);
            EXPECT_EQ(feito.Aviso, std::nullopt) << a.Tabela;
            EXPECT_EQ(feito.Alterada, vez == 0) << a.Tabela << ": the second run changes nothing";
        }
        EXPECT_EQ(RetratoDoBanco(conexao, Banco.Nome()), esperado);
    }
    for (const auto& a : Colunas) {
        SCOPED_TRACE(std::string(a.tabela) + "." + a.coluna);
        const auto linhas = conexao.Consultar("SELECT " + Identificador(a.coluna) + " FROM " + Identificador(a.tabela));
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas[0][0].toString().toStdString(), a.valor);
    }
}

TEST(LargurasColunas, BancoAntigoGanhaAsLargurasSemPerderValores) {
    TBancoTemporario banco;
    ConferirAlargamento(banco, TBancoEsquema::Empresa, Antigas);
    auto& conexao = banco.Conexao();
    // The widened columns take what the documents give.
    conexao.Executar("UPDATE `mdfe` SET `nf1a` = 25000.55");
    EXPECT_EQ(conexao.Consultar("SELECT `nf1a` FROM `mdfe`")[0][0].toString().toStdString(), "25000.55");
    conexao.Executar("UPDATE `clientes` SET `Cidade` = 'Sao Joao da Boa Vista'");
    EXPECT_EQ(conexao.Consultar("SELECT `Cidade` FROM `clientes`")[0][0].toString().toStdString(),
              "Sao Joao da Boa Vista");
}

// The companies database: the company, issuer of every CT-e and MDF-e, gets the 60 characters of their layouts.
TEST(LargurasColunas, BancoDasEmpresasAntigoGanhaAsLargurasDoEmitente) {
    TBancoTemporario banco;
    ConferirAlargamento(banco, TBancoEsquema::Empresas, AntigasEmpresas);
    const std::string longo = "Transportadora e Distribuidora Mineira de Calçados Ação Ltda";
    banco.Conexao().Executar("UPDATE `empresa` SET `Nome` = ?", {QString::fromStdString(longo)});
    EXPECT_EQ(banco.Conexao().Consultar("SELECT `Nome` FROM `empresa`")[0][0].toString().toStdString(), longo);
}

// The columns of the documents' parties hold the 60 characters of the fiscal layouts (a CT-e record's street the
// CT-e's 255, its nature of operation the CT-e's 60); a product description or name 120, a product code 60, a unit 6
// and a product's additional text 500.
TEST(LargurasColunas, ColunasDasPartesGuardamOsTamanhosDosDocumentos) {
    const struct {
        const char* tabela;
        const char* coluna;
        int tamanho;
    } casos[] = {
        {"clientes", "Nome", 60},
        {"clientes", "Endereco", 60},
        {"clientes", "Bairro", 60},
        {"clientes", "Cidade", 60},
        {"clientes", "@mail", 60},
        {"transp", "Nome", 60},
        {"transp", "Cidade", 60},
        {"notassai", "RazaoSocial", 60},
        {"notassai", "Endereco", 255},
        {"notassaitemp", "Endereco", 255},
        {"notassai", "NaturezaOp", 60},
        {"notassaitemp", "NaturezaOp", 60},
        {"notassai", "Bairro/Distrito", 60},
        {"notassai", "Municipio", 60},
        {"notassai", "Complemento", 60},
        {"notassai", "MunicipioTRANSP", 60},
        {"itensnota", "FCI", 60},
        {"itensnota", "CodBarra", 60},
        {"itensnota", "OP1", 120},
        {"itensnota", "OP2", 120},
        {"itensnota", "INFO_FCI", 500},
        {"estoque", "Referencia", 120},
        {"estoque", "Fornecedor", 60},
        {"estoque", "Unidade", 6},
        {"materia", "Fornecedor", 60},
        {"materia", "Unidade", 6},
        {"matforn", "Codprod", 60},
        {"matforn", "Referencia", 120},
        {"matforn", "Descprod", 120},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + "." + c.coluna);
        const TColunaEsquema* coluna = TabelaEsquema(c.tabela).Coluna(c.coluna);
        ASSERT_NE(coluna, nullptr);
        EXPECT_GE(coluna->Tamanho, c.tamanho);
    }
}

}  // namespace
