/*
 * Holds the table of dataset definitions and hands it out by constant reference.
 * DefinicoesDataSets builds it on the first call, as a function-local static, and later calls
 * return the same vector. Each entry is plain data: a name, a kind, a database, a table or
 * statement, and where needed a master link, a row filter, an order and option bits. The short
 * constants keep each entry to one line. The filter functions are stored in entries and not called
 * here; each takes one record and tells whether it belongs in the dataset.
 */
#include "app/dados/module.h"

namespace {

// Entries marked Tab give a bare table name in TabelaOuSql and leave TabelaCampos out, as
// "tblnota" does with "notassai". The entry's name does not tell the kind: "tblprodutos",
// "tblsys", "tblitenssintegra" and "tblqitensnotassai" start with tbl and yet are Sql, so look at
// .Tipo before changing TabelaOuSql. Several entries may read one table: "tblnota" and
// "tblnotaref" both name notassai, each with its own FonteDados.
constexpr auto Tab = TTipoDataSet::Tabela;
// Entries marked Sql carry a whole select statement in TabelaOuSql and repeat the table's name in
// TabelaCampos, so a change of table has to be made in both: "qpedidos" has "select * from
// pedidos" and "pedidos". "QENTSAI" is the one entry that selects a single column, and it names
// that column again in Campos. The order can sit in either place: "qlistanotas" has ORDER BY
// within its statement, while "qnotassai" and "qmdfe1" set Ordem.
constexpr auto Sql = TTipoDataSet::Consulta;
// Every master link in the table joins two Emp entries, through CampoDetalhe in the detail and
// CampoMestre in the master. The field names may differ: "tblitensnota" matches its NumNota to
// NotaFiscal of "tblnota", so a master record with NotaFiscal 120 goes with the rows whose NumNota
// is 120. Links can chain: "TBLDESCVENC" hangs on "qimpfolha", which hangs on "qimpmes".
constexpr auto Emp = TBancoEsquema::Empresa;
// One letter apart from Emp, so check it when copying an entry. Three entries use it,
// "tblempresa", "tblcadastroempresas" and "qempresamatriz", and all three read the table empresa.
// Their AbertoPor differs: the first has apCriacao alone, the second leaves it out, and the third
// has both bits.
constexpr auto Emps = TBancoEsquema::Empresas;
// Joins two bits so that one AbertoPor value covers both occasions. Entries that need just one
// name it directly: "tblempresa", "qregimeemp" and "tblplanilhas" have apCriacao, and
// "tblitensped" has apTroca. An entry without AbertoPor, such as "tblmdfe", gets the member's
// default from TDefinicaoDataSet and not this mask, so the mask must be written out where it is
// wanted. A detail need not carry the same bits as its master: "qpedidos", the master of
// "tblitensped", has both.
constexpr unsigned CriacaoTroca = apCriacao | apTroca;

// Tests one record's QUITADO field against a list of accepted values and returns true at the first
// match. Two filters share it, so the field's name and the way of comparing stand in one place.
// The comparison is exact in case, blanks and length: "PAGA" matches, while "paga" and "PAGO" do
// not, and "A PAGAR" is not taken for "PAGA" although it contains those letters. The caller's
// braced list lives until the call returns, which is long enough because nothing here keeps it.
bool QuitadoEntre(const TRegistro& R, std::initializer_list<const char*> Valores) {
    const std::string quitado = R.Texto("QUITADO");
    // The values are C strings but quitado is a std::string, so == compares characters and not
    // addresses. With the three values of FiltroDuplicatasQuitadas, "PAGA" is found at the first
    // comparison and "CANCELADA" at the third. No value may be a null pointer, since comparing a
    // std::string with one is undefined.
    for (const char* v : Valores)
        if (quitado == v) return true;
    // Reached when no value matched, and also for an empty list. A status that stands in neither
    // filter's list is therefore left out by both instead of landing in one by default.
    return false;
}

}  // namespace

// Filter of "tblduplicli" and "tblduplicli1", which read lancpag as details of "tbllancamento" and
// "QLANCAMENTO". Both link Numnota to Movimento, so the filter narrows the linked rows further: of
// two rows with Numnota 50 under Movimento 50, one "A PAGAR" and one "PAGA", just the first
// passes. Each entry that names a Filtro also has odFiltrado in Opcoes; keep the two together when
// adding one.
bool FiltroDuplicatasEmAberto(const TRegistro& R) { return QuitadoEntre(R, {"A PAGAR", "A RECEBER"}); }

// The counterpart of FiltroDuplicatasEmAberto over the same table, used by "TBLQUITADOS" and
// "tblquitados1" with the same master links. The two lists share no value, so a row passes at most
// one of the filters; a value put in both lists would let its rows pass both. A row whose QUITADO
// goes from "A RECEBER" to "RECEBIDA" fails the first filter and passes this one. "CANCELADA"
// counts here too, so these datasets are not limited to paid or received rows.
bool FiltroDuplicatasQuitadas(const TRegistro& R) { return QuitadoEntre(R, {"PAGA", "RECEBIDA", "CANCELADA"}); }

// Lets through records whose ficha is exactly a capital "S"; "s" or "SIM" fail. In the table
// "tblitenscomp" alone uses it, a detail of "tblitensnota" by CodBarra, which is itself a detail
// of "tblnota". Of two itenscomp rows with the item's CodBarra, one marked "S" and one "N", the
// first passes. Some entries, such as "tblencerrados", set odFiltrado without naming a Filtro, so
// that option alone does not mean that a function is attached.
bool FiltroFicha(const TRegistro& R) { return R.Texto("ficha") == "S"; }

// The datasets in the data module's order. A master stands before its details only where the module has it so;
// the module links them after making them all.
const std::vector<TDefinicaoDataSet>& DefinicoesDataSets() {
    // clang-format off
    static const std::vector<TDefinicaoDataSet> definicoes = {
        {.Nome = "tblprodutos", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "SELECT * FROM materia", .TabelaCampos = "materia", .FonteDados = "dtsprodutos", .AbertoPor = CriacaoTroca},
        {.Nome = "tblsys", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "SELECT * FROM SYS", .TabelaCampos = "sys", .FonteDados = "DTSSYS", .AbertoPor = CriacaoTroca},
        {.Nome = "query2", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "SELECT * FROM NOTASSAI", .TabelaCampos = "notassai", .FonteDados = "dtsquery2", .AbertoPor = CriacaoTroca},
        {.Nome = "qibge", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from ibge", .TabelaCampos = "ibge", .Opcoes = odSomenteLeitura, .FonteDados = "dtsibge", .AbertoPor = CriacaoTroca},
        {.Nome = "query1", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from clientes", .TabelaCampos = "clientes", .FonteDados = "DataSource2", .AbertoPor = CriacaoTroca},
        {.Nome = "tbllancamento", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "lancbanco", .FonteDados = "DTSLANCAMENTO", .AbertoPor = CriacaoTroca},
        {.Nome = "tblprod", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "materia", .FonteDados = "dtsprod", .AbertoPor = CriacaoTroca},
        {.Nome = "tblnotaref", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "notassai", .FonteDados = "dtsnotaref", .AbertoPor = CriacaoTroca},
        {.Nome = "tblsaldo", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "saldo", .FonteDados = "dtssaldo", .AbertoPor = CriacaoTroca},
        {.Nome = "tblduplicli", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "lancpag", .Mestre = "tbllancamento", .CampoDetalhe = "Numnota", .CampoMestre = "Movimento", .Filtro = FiltroDuplicatasEmAberto, .Opcoes = odFiltrado | odInclusaoMantidaNoPostDoMestre, .FonteDados = "dtsdupliCLI", .AbertoPor = CriacaoTroca},
        {.Nome = "tblestoque", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "estoque", .FonteDados = "dtsestoque", .AbertoPor = CriacaoTroca},
        {.Nome = "tblrep", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "cadvendedor", .FonteDados = "dtsrep", .AbertoPor = CriacaoTroca},
        {.Nome = "tblnota", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "notassai", .FonteDados = "dtsnota", .AbertoPor = CriacaoTroca},
        {.Nome = "tblitensnota", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "itensnota", .Mestre = "tblnota", .CampoDetalhe = "NumNota", .CampoMestre = "NotaFiscal", .Opcoes = odMantidoNoPostDoMestre, .FonteDados = "dtsitensnota", .AbertoPor = CriacaoTroca},
        {.Nome = "tblmatforn", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "matforn", .FonteDados = "dtsmatforn", .AbertoPor = CriacaoTroca},
        {.Nome = "tblempresa", .Tipo = Tab, .Banco = Emps, .TabelaOuSql = "empresa", .FonteDados = "DTSEMPRESA", .AbertoPor = apCriacao},
        {.Nome = "tblcadastroempresas", .Tipo = Tab, .Banco = Emps, .TabelaOuSql = "empresa", .FonteDados = "DTSCADASTROEMPRESAS"},
        {.Nome = "qduplicli", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "SELECT * FROM LANCPAG", .TabelaCampos = "lancpag", .FonteDados = "DTSQDUPLICLI", .AbertoPor = CriacaoTroca},
        {.Nome = "qempresamatriz", .Tipo = Sql, .Banco = Emps, .TabelaOuSql = "select * from empresa", .TabelaCampos = "empresa", .FonteDados = "dtsempresamatriz", .AbertoPor = CriacaoTroca},
        {.Nome = "qclientes", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from clientes", .TabelaCampos = "clientes", .FonteDados = "dtscliente", .AbertoPor = CriacaoTroca},
        {.Nome = "qlistanotas", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "SELECT * FROM NOTASSAI ORDER BY  DATAEMISSAO", .TabelaCampos = "notassai", .FonteDados = "dtslistanotas", .AbertoPor = CriacaoTroca},
        {.Nome = "qpedidos", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from pedidos", .TabelaCampos = "pedidos", .FonteDados = "DTSPEDIDOS", .AbertoPor = CriacaoTroca},
        {.Nome = "qestoque", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from estoque", .TabelaCampos = "estoque", .FonteDados = "dtsqestoque", .AbertoPor = CriacaoTroca},
        {.Nome = "qnotassai", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from notassai", .TabelaCampos = "notassai", .Ordem = "index", .FonteDados = "dtsqnotassai", .AbertoPor = CriacaoTroca},
        {.Nome = "qtransp", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from transp", .TabelaCampos = "transp", .Opcoes = odCacheAtualizacoes, .FonteDados = "dtstransp", .AbertoPor = CriacaoTroca},
        {.Nome = "qcadvendedor", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "SELECT * FROM cadvendedor", .TabelaCampos = "cadvendedor", .FonteDados = "dtscadvendedor", .AbertoPor = CriacaoTroca},
        {.Nome = "table1", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "emp", .FonteDados = "dtstable1", .AbertoPor = CriacaoTroca},
        {.Nome = "tblitensprod", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "itensproddb", .Mestre = "tblclientes", .CampoDetalhe = "Codcli", .CampoMestre = "CNPJ", .Ordem = "codcli DESC", .FonteDados = "dtsitensprod", .AbertoPor = CriacaoTroca},
        {.Nome = "tblformpag", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "formapag", .FonteDados = "DTSFORMPAG", .AbertoPor = CriacaoTroca},
        {.Nome = "tblclientes", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "clientes", .FonteDados = "dtsclientes", .AbertoPor = CriacaoTroca},
        {.Nome = "tblregiao", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "regiao", .FonteDados = "DTSREGIAO", .AbertoPor = CriacaoTroca},
        {.Nome = "tblibge", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "ibge", .FonteDados = "dtstableibge", .AbertoPor = CriacaoTroca},
        {.Nome = "tblcidades", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "cidades", .FonteDados = "dtscidades"},
        {.Nome = "tbllistaitensnota", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "itensnota", .Mestre = "qlistanotas", .CampoDetalhe = "NumNota", .CampoMestre = "NotaFiscal", .Ordem = "numnota DESC", .FonteDados = "dtslistaitensnota", .AbertoPor = CriacaoTroca},
        {.Nome = "tblitensped", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "itenspedido", .Mestre = "qpedidos", .CampoDetalhe = "NumPedido", .CampoMestre = "NotaFiscal", .Ordem = "numpedido DESC", .AbertoPor = apTroca},
        {.Nome = "tblicms", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "icms", .FonteDados = "dtsicms", .AbertoPor = CriacaoTroca},
        {.Nome = "tblunidade", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "unidade", .Opcoes = odCacheAtualizacoes, .FonteDados = "dtsunidade", .AbertoPor = CriacaoTroca},
        {.Nome = "tbltransp", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "transp", .FonteDados = "dtscadtransp", .AbertoPor = CriacaoTroca},
        {.Nome = "TBLITENSTRANSP", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "itenstransp", .Mestre = "tbltransp", .CampoDetalhe = "COD", .CampoMestre = "CNPJ", .Ordem = "cod DESC", .FonteDados = "DTSITENSTRANSP", .AbertoPor = CriacaoTroca},
        {.Nome = "TBLITENSNOTAS1", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "itensnotas1", .FonteDados = "DTSITENSNOTAS1", .AbertoPor = CriacaoTroca},
        {.Nome = "TBLITENSENT", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "itenscontrole", .Ordem = "NUMNOTA DESC", .FonteDados = "dtsitensent", .AbertoPor = CriacaoTroca},
        {.Nome = "tblitensref", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "itensnotasped", .FonteDados = "dtsitensref"},
        {.Nome = "tblicmst", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "icmst", .FonteDados = "dtsicmst", .AbertoPor = CriacaoTroca},
        {.Nome = "QMATERIA", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "SELECT * FROM MATERIA", .TabelaCampos = "materia", .FonteDados = "DTSMATERIA", .AbertoPor = CriacaoTroca},
        {.Nome = "QENTSAI", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select RAZAOSOCIAL  from notasSAI", .TabelaCampos = "notassai", .Campos = "RazaoSocial", .FonteDados = "dtsentsai", .AbertoPor = CriacaoTroca},
        {.Nome = "tblitenssintegra", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "SELECT * FROM ItenSSINTEGRA", .TabelaCampos = "itenssintegra", .Opcoes = odCacheAtualizacoes | odTodasColunas, .FonteDados = "DTSITENSSINTEGRA", .AbertoPor = CriacaoTroca},
        {.Nome = "tblitensnota1", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "itensnota1", .Mestre = "tblnotastemp", .CampoDetalhe = "NumNota", .CampoMestre = "NotaFiscal", .Opcoes = odFiltrado, .FonteDados = "DTSitensnota1"},
        {.Nome = "tblnotastemp", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "notatemp", .FonteDados = "dtsnotastemp"},
        {.Nome = "tblitensnotasped", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "itensnota", .FonteDados = "dtsitensnotasped", .AbertoPor = CriacaoTroca},
        {.Nome = "tblmateriasped", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "materia", .Opcoes = odCacheAtualizacoes, .FonteDados = "dtsmateriasped", .AbertoPor = CriacaoTroca},
        {.Nome = "qregimeemp", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from auxemp", .TabelaCampos = "auxemp", .FonteDados = "dtsqregimeemp", .AbertoPor = apCriacao},
        {.Nome = "qinventario", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from itensinventario", .TabelaCampos = "itensinventario", .FonteDados = "dtsinventario", .AbertoPor = CriacaoTroca},
        {.Nome = "qitenssai", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from itensnotasped", .TabelaCampos = "itensnotasped", .FonteDados = "dtsqitens", .AbertoPor = CriacaoTroca},
        {.Nome = "QLANCPAG", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from lancpag", .TabelaCampos = "lancpag", .Opcoes = odFiltrado, .FonteDados = "DTSQLANCPAG"},
        {.Nome = "QNOTASENT", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "SELECT * FROM notassai", .TabelaCampos = "notassai", .FonteDados = "DTSNOTASENT", .AbertoPor = CriacaoTroca},
        {.Nome = "TBLQUITADOS", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "lancpag", .Mestre = "tbllancamento", .CampoDetalhe = "Numnota", .CampoMestre = "Movimento", .Filtro = FiltroDuplicatasQuitadas, .Opcoes = odFiltrado, .FonteDados = "DTSQUITADOS"},
        {.Nome = "QLANCPAGTEMP", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "SELECT * FROM LANCPAGTEMP", .TabelaCampos = "lancpagtemp", .Opcoes = odFiltrado, .FonteDados = "DTSLANCPAGTEMP"},
        {.Nome = "QLANCAMENTO", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "SELECT * FROM LANCBANCO", .TabelaCampos = "lancbanco", .FonteDados = "DTSQLANCAMENTO1"},
        {.Nome = "tblquitados1", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "lancpag", .Mestre = "QLANCAMENTO", .CampoDetalhe = "Numnota", .CampoMestre = "Movimento", .Filtro = FiltroDuplicatasQuitadas, .Opcoes = odFiltrado, .FonteDados = "dtsquitados1"},
        {.Nome = "tblduplicli1", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "lancpag", .Mestre = "QLANCAMENTO", .CampoDetalhe = "Numnota", .CampoMestre = "Movimento", .Filtro = FiltroDuplicatasEmAberto, .Opcoes = odFiltrado, .FonteDados = "dtsduplicli1"},
        {.Nome = "tblmdfe_localcarga", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "mdfe_localcarga", .Mestre = "tblmdfe", .CampoDetalhe = "nummdfe", .CampoMestre = "nummdfe", .Ordem = "nummdfe", .Opcoes = odFiltrado, .FonteDados = "dtslmdfe_localcarga"},
        {.Nome = "tblmdfe_veiculo", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "mdfe_veiculo", .Mestre = "tblmdfe", .CampoDetalhe = "num_mdfe", .CampoMestre = "nummdfe", .Ordem = "num_mdfe", .Opcoes = odFiltrado, .FonteDados = "dtsmdfe_veiculo"},
        {.Nome = "tblmdfe_uf_percurso", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "mdfe_uf_percurso", .Mestre = "tblmdfe", .CampoDetalhe = "num_mdfe", .CampoMestre = "nummdfe", .Ordem = "num_mdfe", .Opcoes = odFiltrado, .FonteDados = "dtsmdfe_uf_percurso"},
        {.Nome = "tblmdfe_mun_descarga", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "mdfe_mun_descarga", .Mestre = "tblmdfe", .CampoDetalhe = "nummdfe", .CampoMestre = "nummdfe", .Ordem = "nummdfe", .Opcoes = odFiltrado, .FonteDados = "dtsmdfe_mun_descarga"},
        {.Nome = "tblmdfe_ctes", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "mdfe_ctes", .Mestre = "tblmdfe", .CampoDetalhe = "nummdfe", .CampoMestre = "nummdfe", .Ordem = "nummdfe", .Opcoes = odFiltrado, .FonteDados = "dtsmdfe_ctes"},
        {.Nome = "tblmdfe_nfs", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "mdfe_nfs", .Mestre = "tblmdfe", .CampoDetalhe = "nummdfe", .CampoMestre = "nummdfe", .Ordem = "nummdfe", .Opcoes = odFiltrado, .FonteDados = "dtsmdfe_nfs"},
        {.Nome = "TBLMANIFEST", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "manifestacao", .FonteDados = "DTSMANIFEST"},
        {.Nome = "qmanifest", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from manifestacao", .TabelaCampos = "manifestacao", .FonteDados = "dtsqmanifest"},
        {.Nome = "tblmdfe", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "mdfe", .Ordem = "id", .FonteDados = "dtsmdfe"},
        {.Nome = "qmdfe1", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from mdfe", .TabelaCampos = "mdfe", .Ordem = "id", .FonteDados = "dtsqmdfe1"},
        {.Nome = "tblencerrados", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "mdfeencerrados", .Opcoes = odFiltrado, .FonteDados = "dtsencerrados"},
        {.Nome = "qmateriasped", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from estoque", .TabelaCampos = "estoque", .Opcoes = odCacheAtualizacoes, .FonteDados = "dtsqmateriasped", .AbertoPor = CriacaoTroca},
        {.Nome = "tblitenscomp", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "itenscomp", .Mestre = "tblitensnota", .CampoDetalhe = "CodBarra", .CampoMestre = "CodBarra", .Filtro = FiltroFicha, .Ordem = "codbarra", .Opcoes = odFiltrado, .FonteDados = "dtsitenscomp"},
        {.Nome = "ZQcontacorrete", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from contacorrente", .TabelaCampos = "contacorrente", .FonteDados = "dtsqcontacorrente"},
        {.Nome = "ZQboletos", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from boleto", .TabelaCampos = "boleto", .FonteDados = "dstqboletos"},
        {.Nome = "tbldupliclibanco", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "duplibanco", .Mestre = "ZQboletos", .CampoDetalhe = "Documento", .CampoMestre = "Codigo", .FonteDados = "dtsdupliclibanco"},
        {.Nome = "QFUNCIONARIOS", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from fcadast", .TabelaCampos = "fcadast", .FonteDados = "DTSQFUNCIONARIOS"},
        {.Nome = "qeventos", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from feventos", .TabelaCampos = "feventos", .FonteDados = "dtsqeventos"},
        {.Nome = "TBLDESCVENC", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "fdescvenc", .Mestre = "qimpfolha", .CampoDetalhe = "CODFUNC", .CampoMestre = "codfunc", .Ordem = "id", .FonteDados = "DTSDESCVENC"},
        {.Nome = "tblmesfunc", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "fmesfunc", .Mestre = "qimpfolha", .CampoDetalhe = "CODFUNC", .CampoMestre = "codfunc", .Ordem = "codfunc", .FonteDados = "dtsmesfunc"},
        {.Nome = "qimpfolha", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from fimpcadast", .TabelaCampos = "fimpcadast", .Mestre = "qimpmes", .CampoDetalhe = "Numero", .CampoMestre = "Numero", .Ordem = "numero", .FonteDados = "dtsqimpfolha"},
        {.Nome = "qimpmes", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from fmesimp", .TabelaCampos = "fmesimp", .FonteDados = "dtsqimpmes"},
        {.Nome = "tblqitensnotassai", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from itensnota", .TabelaCampos = "itensnota", .FonteDados = "dtsqitensnotassai", .AbertoPor = CriacaoTroca},
        {.Nome = "tblplanilhas", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "planilhas", .Mestre = "tblaidfplanilhas", .CampoDetalhe = "codaidf", .CampoMestre = "Cod", .Ordem = "codaidf DESC", .FonteDados = "dtsplanilhas", .AbertoPor = apCriacao},
        {.Nome = "tblaidfplanilhas", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "aidf", .Ordem = "cod", .FonteDados = "dtsaidf"},
        {.Nome = "qtblmdfe_nfs", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from mdfe_nfs", .TabelaCampos = "mdfe_nfs", .FonteDados = "dtsqmdfe_nfs"},
        {.Nome = "qplanilhas", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from planilhas", .TabelaCampos = "planilhas"},
        {.Nome = "tblitensnotasintegra", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "itensnota", .Mestre = "qnotassai", .CampoDetalhe = "NumNota", .CampoMestre = "NotaFiscal", .Ordem = "numnota"},
        {.Nome = "TBLMDFE_REBOQUE", .Tipo = Tab, .Banco = Emp, .TabelaOuSql = "mdfe_reboque", .Mestre = "tblmdfe", .CampoDetalhe = "num_mdfe", .CampoMestre = "nummdfe", .Ordem = "ID", .FonteDados = "DTSREBOQUE"},
        {.Nome = "qnotastemp", .Tipo = Sql, .Banco = Emp, .TabelaOuSql = "select * from notassaitemp", .TabelaCampos = "notassaitemp", .Opcoes = odCacheAtualizacoes, .FonteDados = "dtsqnotastemp"},
    };
    // clang-format on
    return definicoes;
}
