/*
 * Builds the named schema statements once, as a list, and runs one of them by name. Montar writes
 * them through small helpers: Criacao for a CREATE TABLE, Alteracao and the helpers over it for an
 * ALTER TABLE that also keeps the needs it was written from. ExecutarInstrucao sends a statement's
 * text as it stands, while AjustarInstrucao uses what was kept beside the text to send just what
 * the database lacks. The order of the list matters, since tables are created before the
 * statements that add their keys, and keys before the numbering that depends on them.
 */
#include "app/dados/InstrucoesEsquema.h"

#include <initializer_list>

#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/Excecoes.h"

namespace {

constexpr auto Empresa = TBancoEsquema::Empresa;
constexpr auto Empresas = TBancoEsquema::Empresas;

// The columns whose SQL type the schema fixes are those of a table's creation statement; the others reach the
// table through upgrade statements. Keys come from upgrade statements too.
TInstrucaoEsquema Criacao(const char* Nome, const char* Tabela, bool SeNaoExistir,
                          const char* OpcoesTabela = "ENGINE=InnoDB") {
    TOpcoesCriacao opcoes;
    // Without this a creation fails on a table that is already there. AjustarInstrucao avoids that
    // by looking for the table first; ExecutarInstrucao reports the failure.
    opcoes.SeNaoExistir = SeNaoExistir;
    opcoes.SomenteTiposExatos = true;
    opcoes.ComChave = false;
    opcoes.OpcoesTabela = OpcoesTabela;
    // The table's name in Criada and an empty Ajuste are what make AjustarInstrucao treat the
    // entry as a creation.
    return {Nome, Empresa, CriarTabela(TabelaEsquema(Tabela), opcoes), Tabela, std::nullopt};
}

// An ALTER TABLE written from its needs.
TInstrucaoEsquema Alteracao(const char* Nome, TBancoEsquema Banco, TAjusteTabela Ajuste) {
    // The text is written before Ajuste is moved into the result; after the move there would be no
    // needs left to write it from.
    std::string texto = TextoAjuste(Ajuste);
    return {Nome, Banco, std::move(texto), "", std::move(Ajuste)};
}

// Name must be a column in the table's schema rows: the lookup's result is dereferenced directly.
// Used with the names written in this list, so a name added here needs its schema row as well.
const TColunaEsquema& Coluna(const char* Tabela, const char* Nome) { return *TabelaEsquema(Tabela).Coluna(Nome); }

// Columns a later program added to a table of older databases, each placed after the column named with it.
struct TColunaDepois {
    const char* Coluna;
    // A column the table already has, or one added earlier in the same list.
    const char* Depois;
};
// The pairs become clauses in the order given, which must be kept where one leans on another: in
// qalterafunc, `setor` goes after `obs`, then `funcao` after `setor`, so swapping the two would
// name a column not yet there.
TInstrucaoEsquema Acrescimo(const char* Nome, TBancoEsquema Banco, const char* Tabela,
                            std::initializer_list<TColunaDepois> Colunas) {
    TAjusteTabela ajuste{Tabela, {}, ""};
    for (const TColunaDepois& c : Colunas)
        ajuste.Exigencias.push_back(ColunaPresente(Coluna(Tabela, c.Coluna), c.Depois));
    return Alteracao(Nome, Banco, std::move(ajuste));
}

// A product description in latin1.
TInstrucaoEsquema DescricaoLatin1(const char* Nome, const char* Tabela, const char* Descricao) {
    // The collation's name carries the character set with it, so naming latin1_swedish_ci is
    // enough to make the column latin1.
    return Alteracao(Nome, Empresa, {Tabela, {ColunaComo(Coluna(Tabela, Descricao), "latin1_swedish_ci")}, ""});
}

// The `id` of a table with its primary key, numbered by the server.
TInstrucaoEsquema IdNumerado(const char* Nome, const char* Tabela) {
    // The key must exist beforehand, as the server refuses AUTO_INCREMENT on a column that leads
    // no key. For planilhas and mdfe_reboque the statement listed just before adds a primary key
    // beginning with `id`.
    return Alteracao(Nome, Empresa, {Tabela, {ColunaComo(Coluna(Tabela, "id"))}, ""});
}

// The MDF-e tables whose creation statements leave `id` without key or default: these statements give it
// AUTO_INCREMENT and the primary key, and rows stored with 0 by older programs take new numbers.
struct TChaveMdfe {
    const char* Instrucao;
    const char* Tabela;
};
// One list feeds both Montar, which turns each row into a statement, and InstrucoesChavesMdfe,
// which gives their names, so a row added here reaches both. The table named needs an `id` in its
// schema rows.
constexpr TChaveMdfe ChavesMdfe[] = {
    {"qchavemdfe", "mdfe"},
    {"qchavemdfelocal", "mdfe_localcarga"},
    {"qchavemdfeufs", "mdfe_uf_percurso"},
    {"qchavemdfeveiculo", "mdfe_veiculo"},
    {"qchavemdfedescarga", "mdfe_mun_descarga"},
    {"qchavemdfectes", "mdfe_ctes"},
    {"qchavemdfenfs", "mdfe_nfs"},
    {"qchavemdfeencerrados", "mdfeencerrados"},
};

// `id` made AUTO_INCREMENT in the statement that adds the key, which the server demands of such a column.
TInstrucaoEsquema ChaveMdfe(const TChaveMdfe& C) {
    return Alteracao(C.Instrucao, Empresa, {C.Tabela, {ColunaComo(Coluna(C.Tabela, "id")), ChavePrimaria({"id"})}, ""});
}

// The literal list holds 30 statements and the loop at the end inserts the eight of ChavesMdfe,
// which makes 38. The last three literal entries must remain those of the companies database,
// because the insertion point is counted back from the end.
std::vector<TInstrucaoEsquema> Montar() {
    std::vector<TInstrucaoEsquema> instrucoes = {
        Criacao("ZQuerymanifest", "manifestacao", true),
        Criacao("QueryMDFE", "mdfe", false),
        Criacao("QUERYLOCAL", "mdfe_localcarga", false),
        Criacao("QUERYUFS", "mdfe_uf_percurso", false),
        Criacao("QUERYVEI", "mdfe_veiculo", false),
        Criacao("QUERYDESCARGA", "mdfe_mun_descarga", false),
        Criacao("QUERYCTES", "mdfe_ctes", false),
        Criacao("QUERYNFES", "mdfe_nfs", false),
        Criacao("queryencerrrados", "mdfeencerrados", false),
        // Run by nothing: kept as it stands.
        {"QUERYBOLETO", Empresa,
         "ALTER TABLE boleto ADD boletoincluido VARCHAR(10) NULL DEFAULT NULL AFTER Formpag, ADD boletogerado "
         "VARCHAR(10) NULL DEFAULT NULL AFTER boletoincluido, ADD remessagerada VARCHAR(10) NULL DEFAULT NULL AFTER "
         "boletogerado, ADD boletoimpresso VARCHAR(10) NULL DEFAULT NULL AFTER remessagerada, ADD boletopago "
         "VARCHAR(10) NULL DEFAULT NULL AFTER boletoimpresso,\n"
         " ADD boletocancelado VARCHAR(10) NULL DEFAULT NULL AFTER boletopago, ADD remessaenviada VARCHAR(10) NULL "
         "DEFAULT NULL AFTER boletocancelado, ADD retornorecebido VARCHAR(10) NULL DEFAULT NULL AFTER "
         "remessaenviada;",
         "", std::nullopt},
        DescricaoLatin1("queryalteraestoque", "estoque", "Descricao"),
        DescricaoLatin1("queryalteramateria", "materia", "Descricao"),
        DescricaoLatin1("queryalteraitensnf", "itensnota", "Descprod"),
        Acrescimo("qalterafunc", Empresa, "fimpcadast",
                  {{"setor", "obs"},
                   {"funcao", "setor"},
                   {"cond", "funcao"},
                   {"cond2", "cond"},
                   {"cond3", "cond2"},
                   {"data", "cond3"},
                   {"mes", "data"},
                   {"ano", "mes"}}),
        Acrescimo("qalteranotas", Empresa, "notassai",
                  {{"fichavale", "emailcli"},
                   {"planilha", "fichavale"},
                   {"nomecliente", "planilha"},
                   {"denegada", "nomecliente"},
                   {"mdfeenviado", "denegada"},
                   {"averbacao", "mdfeenviado"},
                   {"tpamb", "averbacao"}}),
        Criacao("zqcriaplanilhas", "planilhas", true, "ENGINE=InnoDB DEFAULT CHARSET=latin1"),
        Alteracao("qalteraplanilhas", Empresa, {"planilhas", {ChavePrimaria({"id", "codaidf"})}, ""}),
        IdNumerado("qalteraplanilhas1", "planilhas"),
        Acrescimo("qalteraitensnota", Empresa, "itensnota",
                  {{"cteenviado", "Vicmscred"}, {"mdfeenviado", "cteenviado"}, {"incluidomdfe", "mdfeenviado"}}),
        Criacao("QUERYREBOQUE", "mdfe_reboque", false),
        Alteracao("qalterareboque1", Empresa, {"mdfe_reboque", {ChavePrimaria({"id", "num_mdfe"})}, ""}),
        IdNumerado("qalterareboque2", "mdfe_reboque"),
        Acrescimo("qalteramdfenfs", Empresa, "mdfe_nfs", {{"averbacao", "seguro"}}),
        Criacao("qcreatenotas", "notassaitemp", true),
        Acrescimo("ZQencerrados", Empresa, "mdfeencerrados", {{"motorista", "situacao"}, {"uf", "motorista"}}),
        Acrescimo("zqalteraitens", Empresa, "itensnota", {{"incluidomdfe", "mdfeenviado"}}),
        Acrescimo("qalteralancbanco", Empresa, "lancbanco", {{"ParcelasDoFinanceiro", "CODRED"}}),
        Acrescimo("queryalteraempresa1", Empresas, "empresa",
                  {{"permitir", "Fantasia"}, {"Contabilidade", "permitir"}}),
        Acrescimo("queryalteraempresa2", Empresas, "empresa",
                  {{"xseg", "Contabilidade"},
                   {"cnpjseg", "xseg"},
                   {"apol", "cnpjseg"},
                   {"averl", "apol"},
                   {"email1", "averl"},
                   {"email2", "email1"},
                   {"email3", "email2"}}),
        Acrescimo("queryalteraempresa3", Empresas, "empresa",
                  {{"numeroserie", "email3"},
                   {"SSLLib", "numeroserie"},
                   {"CryptLib", "SSLLib"},
                   {"HttpLib", "CryptLib"},
                   {"XmlSignLib", "HttpLib"},
                   {"ssltype", "XmlSignLib"},
                   {"campo1", "XmlSignLib"},
                   {"campo2", "campo1"},
                   {"campo3", "campo2"},
                   {"campo4", "campo3"}}),
    };
    // The keys of the MDF-e tables come before the three statements of the companies database.
    auto posicao = instrucoes.end() - 3;
    // insert may move the vector's storage, which would leave the old iterator dangling, so the
    // position is taken anew from its result. The + 1 steps past the new entry and keeps the order
    // of ChavesMdfe: the eight land at indexes 27 to 34, and the companies' three end at 35 to 37.
    for (const TChaveMdfe& c : ChavesMdfe) posicao = instrucoes.insert(posicao, ChaveMdfe(c)) + 1;
    return instrucoes;
}

}  // namespace

const std::vector<TInstrucaoEsquema>& InstrucoesEsquema() {
    // Built on the first call and not changed afterwards, so references to its entries, such as
    // those InstrucaoEsquema returns, stay valid while the program runs.
    static const std::vector<TInstrucaoEsquema> instrucoes = Montar();
    return instrucoes;
}

// Walks the list and compares letter case too: "QueryMDFE" is found, "QUERYMDFE" raises.
const TInstrucaoEsquema& InstrucaoEsquema(std::string_view Nome) {
    for (const auto& i : InstrucoesEsquema())
        if (i.Nome == Nome) return i;
    throw EROZuException("Instrução de esquema desconhecida: " + std::string(Nome));
}

// The names come in the order in which Montar inserted the statements, ready to be passed one by
// one to ExecutarInstrucao or AjustarInstrucao.
std::vector<std::string> InstrucoesChavesMdfe() {
    std::vector<std::string> nomes;
    for (const TChaveMdfe& c : ChavesMdfe) nomes.emplace_back(c.Instrucao);
    return nomes;
}

bool ExecutarInstrucao(TConexaoBanco& Conexao, std::string_view Nome, std::string* Erro) {
    // The name is looked up before the guarded call begins, so an unknown one raises instead of
    // returning false.
    return Conexao.ExecutarProtegido(InstrucaoEsquema(Nome).Texto, Erro);
}

std::optional<std::string> AjustarInstrucao(TConexaoBanco& Conexao, std::string_view Nome) {
    const TInstrucaoEsquema& instrucao = InstrucaoEsquema(Nome);
    // An ALTER TABLE goes by its needs and its stored text is not used here. Whatever
    // AjustarTabela reports as left undone is the answer.
    if (instrucao.Ajuste) return AjustarTabela(Conexao, *instrucao.Ajuste).Aviso;
    // Just the table's presence is checked for a creation. Columns missing from an existing table
    // are the business of the ALTER TABLE entries.
    if (!instrucao.Criada.empty() && TemTabela(Conexao, instrucao.Criada)) return std::nullopt;
    std::string erro;
    // Reached by a creation whose table is missing, and by an entry with neither Criada nor
    // Ajuste, such as QUERYBOLETO, whose text is sent unconditionally.
    if (Conexao.ExecutarProtegido(instrucao.Texto, &erro)) return std::nullopt;
    // A refusal by the server becomes a text for the clerk instead of an exception. For the entry
    // QueryMDFE it says that the table mdfe could not be created, followed by the server's
    // message.
    return "O programa não pôde " +
           (instrucao.Criada.empty() ? "ajustar o banco de dados" : "criar a tabela " + instrucao.Criada) + ": " +
           erro + ". O programa tenta de novo na próxima vez que for aberto.";
}
