/*
 * Fills the company and the tables of manifest "1" so that the desk can issue it, then brings the
 * desk to the point where a city is chosen. Preparar, Linha and Atualizar only write to the
 * database; Escolher makes the desk again and reads those rows, so it comes after them. The keys
 * given to the document lines are kept in chaves_ in the order of insertion, for tests to compare
 * against.
 */
#include "MontarManifestoFixture.h"

#include <QLineEdit>

#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"

MontarManifesto::MontarManifesto() {
    const std::pair<const char*, const char*> colunas[] = {{"CNPJ", Cnpj},
                                                           {"InscEstadual", "0623079040081"},
                                                           {"Fantasia", "Transportes Ação"},
                                                           {"Telefone", "3133334444"},
                                                           {"Cep", "30110-000"},
                                                           {"Endereco", "Rua Ação"},
                                                           {"Num", "100"},
                                                           {"Complemento", "Sala 1"},
                                                           {"Bairro", "Centro"},
                                                           {"Codcidade", "3106200"},
                                                           {"Cidade", "BELO HORIZONTE"},
                                                           {"Estado", "MG"},
                                                           {"Codest", "31"},
                                                           {"@email", "fiscal@transportes.test"},
                                                           {"xseg", "Seguradora União"},
                                                           {"cnpjseg", "11.222.333/0001-81"},
                                                           {"apol", "APOLICE123"}};
    // Each pair runs its own update and refresh through Empresa.
    for (const auto& [coluna, valor] : colunas) Empresa(coluna, valor);
}

// The row is found by Nome, which the constructor leaves alone: it sets Fantasia, so later calls
// still match. Changing Nome through here would make the following calls update nothing.
void MontarManifesto::Empresa(const std::string& Coluna, const std::string& Valor) {
    empresas_.Conexao().Executar("UPDATE `empresa` SET `" + Coluna + "` = '" + Valor + "' WHERE `Nome` = 'ALFA BETA'");
    DS("tblempresa").Refresh();
}

// No dataset is refreshed here, so the desk sees the change after Escolher.
void MontarManifesto::Atualizar(const std::string& Sql) { banco_.Conexao().Executar(Sql); }

// Everything but Numero is fixed, so the same number gives the same key and a test can work it out
// again. For 11 the code argument is 10000000 + 11 = 10000011, which keeps eight digits; 57 is the
// CT-e model.
std::string MontarManifesto::ChaveCTe(int Numero) {
    return MontarChaveAcesso(31, EncodeDate(2024, 3, 1), Cnpj, 1, Numero, 1, 10000000 + Numero, 57, -1);
}

// The number "1" is fixed, so a test that calls this again first empties the tables and clears
// chaves_, or the rows and keys would pile up. The linking column is nummdfe in some tables and
// num_mdfe in others.
void MontarManifesto::Preparar(const std::string& TipoEmitente) {
    Inserir("mdfe", {{"nummdfe", "1"},
                     {"modelo", "58"},
                     {"serie", "1"},
                     {"tipoemitente", QString::fromStdString(TipoEmitente)},
                     {"modalidade", "moRodoviario"},
                     {"formaemissao", "Normal"},
                     {"ufcarga", "MG"},
                     {"uf", "MG"},
                     {"nf1a", 25000.55},
                     {"pesobruto", "1200"},
                     {"enviado", 0},
                     {"encerrado", 0},
                     {"cancelado", 0}});
    Inserir("mdfe_localcarga",
            {{"nummdfe", "1"}, {"municipio", "BELO HORIZONTE"}, {"uf", "MG"}, {"CODMUN", "3106200"}});
    Inserir("mdfe_uf_percurso", {{"num_mdfe", "1"}, {"uf", "SP"}});
    Inserir("mdfe_uf_percurso", {{"num_mdfe", "1"}});
    Inserir("mdfe_veiculo", {{"num_mdfe", "1"},
                             {"placa", "ABC1D23"},
                             {"tara", "8000"},
                             {"capacidadekg", "20000"},
                             {"capacidadem3", "60"},
                             {"uf", "MG"},
                             {"rntrc", "12345678"},
                             {"tiporodado", "trCavaloMecanico"},
                             {"tipocarroc", "tcFechada"},
                             {"nomecondutor", "JOSE DA SILVA"},
                             {"cpfcondutor", "12345678909"}});
    Inserir("mdfe_mun_descarga",
            {{"nummdfe", "1"}, {"municipio", "CAMPINAS"}, {"uf", "SP"}, {"CODMUN", "3509502"}, {"OP1", "13010000"}});
    Inserir("mdfe_mun_descarga",
            {{"nummdfe", "1"}, {"municipio", "SANTA BARBARA D'OESTE"}, {"uf", "SP"}, {"CODMUN", "3545803"}});
    // The city texts repeat the municipio values inserted above. The two lines weigh 600 each,
    // which makes the 1200 of pesobruto; a line added later leaves that total as it is.
    Linha(11, "CAMPINAS", "AV11");
    Linha(12, "SANTA BARBARA D'OESTE", "AV12");
}

// Linha(11, "CAMPINAS", "AV11") stores "11" in nf and the key of CT-e 11 in chave, with the same
// key appended to chaves_. It writes neither a CT-e record nor an unloading city, so a new Cidade
// needs its own mdfe_mun_descarga row.
void MontarManifesto::Linha(int Numero, const std::string& Cidade, const std::string& Averbacao) {
    chaves_.push_back(ChaveCTe(Numero));
    Inserir("mdfe_nfs", {{"nummdfe", "1"},
                         {"nf", QString::number(Numero)},
                         {"chave", QString::fromStdString(chaves_.back())},
                         {"DESCARGA", QString::fromStdString(Cidade)},
                         {"UFDESCARGA", "SP"},
                         {"VALORNF", 750.0},
                         {"PESOB", "600"},
                         {"averbacao", QString::fromStdString(Averbacao)}});
}

// The desk is made anew first, so nothing chosen on an earlier one carries over.
void MontarManifesto::Escolher() {
    NovaMesa();
    IrPara("1");
    // Read again only once IrPara has made manifest 1 current in tblmdfe.
    for (const char* nome : {"tblmdfe_localcarga", "tblmdfe_uf_percurso", "tblmdfe_veiculo", "tblmdfe_mun_descarga",
                             "tblmdfe_nfs", "TBLMDFE_REBOQUE"})
        DS(nome).Refresh();
    // The choice is made with the first unloading city as the current row, so the cursor is placed
    // before the call.
    DS("tblmdfe_mun_descarga").First();
    M().EscolherCidadeDescarga();
}
