#include "app/dados/CidadesIBGE.h"

#include <fstream>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "TestPaths.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/TabelasIniciais.h"
#include "platform/db/DataSet.h"

namespace {

// The city normalisation of the registry page readers: these accented letters to plain ones, then a to z in
// capitals.
std::string NomeDasBuscas(const std::string& Nome) {
    static const std::map<std::string, char> Acentos = {
        {"à", 'a'}, {"â", 'a'}, {"ê", 'e'}, {"ô", 'o'}, {"û", 'u'}, {"ã", 'a'}, {"õ", 'o'},
        {"á", 'a'}, {"é", 'e'}, {"í", 'i'}, {"ó", 'o'}, {"ú", 'u'}, {"ç", 'c'}, {"ü", 'u'},
        {"À", 'A'}, {"Â", 'A'}, {"Ê", 'E'}, {"Ô", 'O'}, {"Û", 'U'}, {"Ã", 'A'}, {"Õ", 'O'},
        {"Á", 'A'}, {"É", 'E'}, {"Í", 'I'}, {"Ó", 'O'}, {"Ú", 'U'}, {"Ç", 'C'}, {"Ü", 'U'}};
    std::string r;
    for (size_t i = 0; i < Nome.size(); ++i) {
        const auto acento = Nome.size() > i + 1 ? Acentos.find(Nome.substr(i, 2)) : Acentos.end();
        char c = Nome[i];
        if (acento != Acentos.end()) {
            c = acento->second;
            ++i;
        }
        r += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return r;
}

// The list built in is the public one of the shared folder, every municipality once, with the state code of its city
// code and the name as the pickers and page readers compare it.
TEST(CidadesIBGE, ListaPublicaNaFormaDasBuscas) {
    std::ifstream publica(PastaCompartilhada() + "/data/municipios-ibge.csv");
    ASSERT_TRUE(publica) << PastaCompartilhada();
    std::string linha;
    std::getline(publica, linha);  // the header
    const std::vector<TCidadeIBGE>& cidades = CidadesIBGE();
    size_t i = 0;
    for (; std::getline(publica, linha); ++i) {
        SCOPED_TRACE(linha);
        ASSERT_LT(i, cidades.size());
        const size_t a = linha.find(';'), b = linha.rfind(';');
        const TCidadeIBGE& c = cidades[i];
        EXPECT_EQ(c.Codigo, linha.substr(0, a));
        EXPECT_EQ(c.Codest, c.Codigo.substr(0, 2));
        EXPECT_EQ(c.Estado, linha.substr(b + 1));
        EXPECT_EQ(c.Nome, NomeDasBuscas(linha.substr(a + 1, b - a - 1)));
        for (const char ch : c.Nome) EXPECT_TRUE(static_cast<unsigned char>(ch) < 0x80 && !(ch >= 'a' && ch <= 'z'));
        EXPECT_LE(c.Nome.size(), 50u);  // DESCCIDADE
    }
    EXPECT_EQ(i, 5571u);
    EXPECT_EQ(cidades.size(), 5571u);
}

std::string Codigo(TDataSet& Ds) { return Ds.FieldByName("CODCIDADE").AsString(); }

// A new company database gets the whole list once, and every lookup of the table finds its cities: the pickers'
// name filter, the federal registry page's name and state letters, the state registry pages' state code and name.
TEST(CidadesIBGE, BancoNovoPreenchido) {
    TBancoTemporario banco;
    CriarBancoDoEsquema(banco.Conexao(), TBancoEsquema::Empresa, banco.Nome());

    EXPECT_EQ(PreencherTabelaInicial(banco.Conexao(), TTabelaInicial::Cidades), 5571u);

    TTable ibge("tblibge", banco.Conexao(), "ibge");
    ibge.Open();
    EXPECT_EQ(ibge.RecordCount(), 5571);
    ASSERT_TRUE(ibge.Locate("DESCCIDADE;ESTADO", {"SAO PAULO", "SP"}));
    EXPECT_EQ(Codigo(ibge), "3550308");
    EXPECT_EQ(ibge.FieldByName("Codest").AsString(), "35");
    ASSERT_TRUE(ibge.Locate("codest;desccidade", {"53", "BRASILIA"}));
    EXPECT_EQ(Codigo(ibge), "5300108");
    ASSERT_TRUE(ibge.Locate("DESCCIDADE", {"ALTA FLORESTA D'OESTE"}));
    EXPECT_EQ(Codigo(ibge), "1100015");
    EXPECT_EQ(ibge.FieldByName("Estado").AsString(), "RO");

    TQuery filtro("qibge", banco.Conexao(), "select * from ibge where desccidade like ?");
    filtro.SetSQL("select * from ibge where desccidade like ?", {"%BELO HORI%"});
    filtro.Open();
    ASSERT_EQ(filtro.RecordCount(), 1);
    EXPECT_EQ(Codigo(filtro), "3106200");

    EXPECT_EQ(PreencherTabelaInicial(banco.Conexao(), TTabelaInicial::Cidades), 0u) << "a second start adds nothing";
    EXPECT_EQ(banco.Conexao().Consultar("SELECT COUNT(*) FROM ibge")[0][0].toInt(), 5571);
}

// A city table that holds rows, the company's own, is never touched; a database named as such is filled through
// any connection.
TEST(CidadesIBGE, TabelaComLinhasIntocada) {
    TBancoTemporario banco;
    CriarBancoDoEsquema(banco.Conexao(), TBancoEsquema::Empresa, banco.Nome());
    banco.Conexao().Executar(
        "INSERT INTO ibge (Codest, CODCIDADE, Estado, DESCCIDADE) VALUES ('31', '3106200', 'MG', 'Belo Horizonte')");

    TConexaoBanco servidor(ParametrosServidorTeste());
    servidor.Conectar();
    EXPECT_EQ(PreencherTabelaInicial(servidor, TTabelaInicial::Cidades, banco.Nome()), 0u);

    const auto linhas = banco.Conexao().Consultar("SELECT Codest, CODCIDADE, Estado, DESCCIDADE FROM ibge");
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0][3].toString(), "Belo Horizonte");
    EXPECT_FALSE(servidor.EmTransacao());
}

}  // namespace
