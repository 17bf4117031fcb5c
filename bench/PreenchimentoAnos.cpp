/*
 * Builds years of CT-e by having the server copy template rows in bulk. Temporary tables hold what
 * differs from copy to copy: anos has a row per CT-e, anos_nf two per CT-e and anos_mdfe one per
 * manifest. Copiar joins them with the template's rows and replaces only the columns it is given,
 * taking the column list from ColunasGravaveis. PreencherAnos runs it all through a
 * TPreenchimento, on one connection, because temporary tables and session settings are not seen
 * from another.
 */
#include "bench/PreenchimentoAnos.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "app/base/TextoQt.h"
#include "app/mdfe/MarcasCte.h"
#include "bench/ChavesSql.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"

namespace {

// Serves both as the CT-e of a manifest and as the number left without one at the end. With 1000
// CT-e, 1 to 980 go to manifests 1 to 49 (n = 20 to the first, n = 21 to the second) and 981 to
// 1000 to none. A Registros that is a multiple of 20 fills every manifest.
constexpr int PorManifesto = 20;
// The comparison is strict: when Hoje is the 10th, CT-e issued from the 7th to the 9th stay open
// and those of the 6th are received.
constexpr int DiasEmAberto = 3;  // the instalments of the CT-e of the last days are still to be received

// The names' pieces, as SQL lists (NomeBuscado among the surnames).
constexpr const char* Sobrenomes =
    "'SILVA', 'SOUZA', 'OLIVEIRA', 'PEREIRA', 'LIMA', 'CARVALHO', 'FERREIRA', 'RODRIGUES', 'ALMEIDA', 'COSTA', "
    "'GOMES', 'MARTINS', 'ARAUJO', 'MELO', 'BARBOSA', 'RIBEIRO', 'ALVES', 'CARDOSO', 'ROCHA', 'DIAS', 'TEIXEIRA', "
    "'MOREIRA', 'CORREIA', 'MENDES', 'NUNES', 'CAMPOS', 'VIEIRA', 'MONTEIRO', 'MOURA', 'FREITAS', 'PINTO', 'LOPES', "
    "'MACHADO', 'FONSECA', 'QUEIROZ', 'CASTRO', 'ANDRADE', 'BATISTA', 'REIS', 'TAVARES'";
constexpr const char* Ramos =
    "'TRANSPORTES', 'COMERCIO', 'INDUSTRIA', 'DISTRIBUIDORA', 'ATACADO', 'MATERIAIS', 'ALIMENTOS', 'CONFECCOES', "
    "'CALCADOS', 'MOVEIS', 'PLASTICOS', 'METALURGICA', 'TEXTIL', 'FARMA', 'AGRO', 'PAPELARIA', 'AUTOPECAS', "
    "'BEBIDAS', 'CERAMICA', 'EMBALAGENS', 'ELETRICA', 'MADEIRAS', 'QUIMICA', 'VIDROS', 'LOGISTICA'";

// A name of the lists from the number n: surname, trade, and the legal form.
std::string NomeSql(const std::string& Numero, int Deslocamento) {
    // The remainder by 40 picks the surname and the quotient the trade: 85 with no offset gives
    // 'CARVALHO' (index 6) and 'INDUSTRIA' (index 3). Deslocamento moves the surname only. The 40
    // and 25 must equal the lengths of the lists, since ELT gives NULL past the end and CONCAT
    // then makes the whole name NULL.
    return "CONCAT(ELT(1 + MOD(" + Numero + " + " + std::to_string(Deslocamento) + ", 40), " + Sobrenomes +
           "), ' ', ELT(1 + MOD(" + Numero + " DIV 40, 25), " + Ramos + "), ' LTDA')";
}

std::string Minusculas(std::string Texto) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    std::transform(Texto.begin(), Texto.end(), Texto.begin(), [](unsigned char c) { return std::tolower(c); });
    return Texto;
}

// Lives only within one PreencherAnos call and keeps the connection by reference. The template's
// keys are members because several steps bind them.
class TPreenchimento {
public:
    TPreenchimento(TConexaoBanco& Conexao, const std::string& Destino, const TModeloAnos& Modelo, int Registros,
                   const QDate& Hoje)
        : c_(Conexao), destino_(Destino), modelo_(Modelo), registros_(Registros), hoje_(Hoje) {}

    void Preencher() {
        // MariaDB ends a recursive common table after this many steps, which would cut a long
        // number sequence short. The setting stays for the rest of the session.
        c_.Executar("SET SESSION max_recursive_iterations = 1000000");
        // Each common table made once: a key's digits read from a column, not from its expression made again.
        c_.Executar("SET SESSION optimizer_switch = 'derived_merge=off'");
        // The order matters: ChavesNFe binds a line key read by LerModelo and takes its dates from
        // anos, and Manifestos groups anos. The copies after them read these tables and the
        // template's keys.
        LerModelo();
        Numeros();
        ChavesNFe();
        Manifestos();
        Registros();
        Linhas();
        Financeiro();
        DocumentosDosManifestos();
        Inutilizacoes();
        // The tables are created without IF NOT EXISTS, so they must be gone before another fill
        // on the same connection.
        for (const char* t : {"anos", "anos_nf", "anos_mdfe"}) c_.Executar(std::string("DROP TEMPORARY TABLE ") + t);
        c_.Executar("SET SESSION optimizer_switch = DEFAULT");
    }

private:
    std::string De(const std::string& Tabela) const {
        return Identificador(modelo_.Banco) + "." + Identificador(Tabela);
    }
    std::string Em(const std::string& Tabela) const { return Identificador(destino_) + "." + Identificador(Tabela); }
    QVariant Dia() const { return hoje_; }

    // The first rows' numbers the voided ranges pass over: after the CT-e at a quarter, half and three quarters.
    std::string NumeroSql() const {
        // A comparison is 0 or 1 in SQL, so the number moves up by two at each threshold passed.
        // With 1000 CT-e, n = 250 keeps 250, n = 251 becomes 253 and n = 501 becomes 505.
        // Inutilizacoes voids the numbers skipped and must use the same thresholds.
        std::string n = "n";
        for (int q = 1; q <= 3; ++q) n += " + 2 * (n > " + std::to_string(registros_ * q / 4) + ")";
        return n;
    }

    // One row per CT-e: its number, date of issue, access key and names; its manifest (none for the last
    // PorManifesto), and whether its instalments were received.
    void Numeros() {
        c_.Executar(
            "CREATE TEMPORARY TABLE anos (n INT PRIMARY KEY, numero INT, emissao DATE, chave CHAR(44), "
            "remetente VARCHAR(60), destinatario VARCHAR(60), mdfe INT NULL, recebida TINYINT)");
        // Rounded up, so that the last CT-e falls on the day before Hoje: 250 CT-e at 100 a day
        // give 3 days, the first hundred three days back and the last fifty yesterday.
        const std::string dias = std::to_string((registros_ + CtePorDia - 1) / CtePorDia);
        // The base of the key has 43 digits: 2 and 19 from the template's key around the year and
        // month, 9 of the number, 1 more from the template and 8 computed from the number.
        // ChaveSql makes the 44-character key over it. Nothing is random, so the same arguments
        // give the same keys. The values bind in the order of the text: the day for emissao, the
        // template's record, and the day again for recebida.
        c_.Executar("INSERT INTO anos WITH RECURSIVE " + SequenciaSql(registros_) + ", d AS (SELECT n, " + NumeroSql() +
                        " AS numero, DATE_SUB(?, INTERVAL " + dias + " - (n - 1) DIV " + std::to_string(CtePorDia) +
                        " DAY) AS emissao FROM s), m AS (SELECT `Chave_acesso` AS ch FROM " + De("notassai") +
                        " WHERE `INDEX` = ?), c AS (SELECT d.*, CONCAT(LEFT(ch, 2), DATE_FORMAT(emissao, '%y%m'), "
                        "SUBSTRING(ch, 7, 19), LPAD(numero, 9, '0'), SUBSTRING(ch, 35, 1), LPAD(MOD(numero * 7919, "
                        "100000000), 8, '0')) AS base FROM d JOIN m)" +
                        TabelaRestoSql() + " SELECT n, numero, emissao, " + ChaveSql + ", " + NomeSql("n", 0) + ", " +
                        NomeSql("n", 17) + ", IF(n > " + std::to_string(registros_ - PorManifesto) +
                        ", NULL, (n - 1) DIV " + std::to_string(PorManifesto) +
                        " + 1), emissao < DATE_SUB(?, INTERVAL " + std::to_string(DiasEmAberto) + " DAY) FROM k",
                    {Dia(), modelo_.Registro, Dia()});
    }

    // Two NF-e per CT-e, numbered apart from those the roads load, of the template's issuer.
    void ChavesNFe() {
        c_.Executar(
            "CREATE TEMPORARY TABLE anos_nf (n INT, linha INT, numero INT, chave CHAR(44), "
            "PRIMARY KEY (n, linha))");
        // The template's NF-e key is read from `Cor` of its first line. Numbers run on without
        // overlap: n = 1 gets 1000003 and 1000004, n = 2 starts at 1000005. The join with anos
        // gives each key the month its CT-e was issued in.
        c_.Executar(
            "INSERT INTO anos_nf WITH RECURSIVE " + SequenciaSql(registros_) +
                ", l AS (SELECT 1 AS linha UNION ALL SELECT 2), m AS (SELECT `Cor` AS ch FROM " + De("itensnota") +
                " WHERE `ITEM` = ?), c AS (SELECT s.n, linha, 1000000 + 2 * s.n + linha AS numero, "
                "CONCAT(LEFT(ch, 2), DATE_FORMAT(a.emissao, '%y%m'), SUBSTRING(ch, 7, 19), LPAD(1000000 + 2 * s.n + "
                "linha, 9, '0'), SUBSTRING(ch, 35, 1), LPAD(MOD(s.n * 104729 + linha, 100000000), 8, '0')) AS base "
                "FROM s JOIN l JOIN m JOIN anos a ON a.n = s.n)" +
                TabelaRestoSql() + " SELECT n, linha, numero, " + ChaveSql + " FROM k",
            {linhas_.at(0)});
    }

    // The manifests, authorized on the day of their last CT-e: key of model 58 and protocol.
    void Manifestos() {
        c_.Executar(
            "CREATE TEMPORARY TABLE anos_mdfe (m INT PRIMARY KEY, emissao DATE, chave CHAR(44), "
            "primeiro CHAR(44))");
        // Within a group the keys differ first by year and month and then by number, so MIN(chave)
        // is the key of its first CT-e; it is kept as primeiro for the child tables. Its
        // characters 7 to 20 supply the issuer, and '58001' stands where the CT-e key has its
        // model and series. CT-e without a manifest are left out.
        c_.Executar(
            "INSERT INTO anos_mdfe WITH c AS (SELECT mdfe AS m, MAX(emissao) AS emissao, MIN(chave) AS primeiro, "
            "CONCAT(LEFT(MIN(chave), "
            "2), DATE_FORMAT(MAX(emissao), '%y%m'), SUBSTRING(MIN(chave), 7, 14), '58001', LPAD(mdfe, 9, '0'), '1', "
            "LPAD(MOD(mdfe * 7919, 100000000), 8, '0')) AS base FROM anos WHERE mdfe IS NOT NULL GROUP BY mdfe)" +
            TabelaRestoSql() + " SELECT m, emissao, " + ChaveSql + ", primeiro FROM k");
    }

    // INSERT INTO the table of Destino of every column it writes, from the expression Trocas gives it, else from the
    // template's row t, over Fonte (a FROM clause that names t).
    void Copiar(const std::string& Tabela, const std::map<std::string, std::string>& Trocas, const std::string& Fonte,
                const std::vector<QVariant>& Valores) {
        // Names and expressions grow in the same pass, so their positions agree. A column without
        // a replacement is read from t under the same name, which the template's table must
        // therefore have.
        std::string colunas, expressoes;
        for (const std::string& coluna : ColunasGravaveis(c_, destino_, Tabela)) {
            // The server's column name is lowered for the lookup, so the keys of Trocas must be in
            // lower case. A key that matches no writable column has no effect.
            const auto troca = Trocas.find(Minusculas(coluna));
            colunas += (colunas.empty() ? "" : ", ") + Identificador(coluna);
            expressoes += (expressoes.empty() ? "" : ", ") +
                          (troca != Trocas.end() ? troca->second : "t." + Identificador(coluna));
        }
        // Valores bind in the order of the text: first any ? inside the replacements, by the
        // table's column order, then those of Fonte.
        c_.Executar("INSERT INTO " + Em(Tabela) + " (" + colunas + ") SELECT " + expressoes + " FROM " + Fonte,
                    Valores);
    }

    // The template's rows of a child table, as their keys in order.
    std::vector<QVariant> Chaves(const std::string& Tabela, const std::string& Chave, const std::string& Vinculo,
                                 const QVariant& Valor) {
        // Sorted by the key itself, so position 0 is the lowest. No matching row gives an empty
        // list.
        std::vector<QVariant> chaves;
        for (const auto& l : c_.Consultar("SELECT " + Identificador(Chave) + " FROM " + De(Tabela) + " WHERE " +
                                              Identificador(Vinculo) + " = ? ORDER BY 1",
                                          {Valor}))
            chaves.push_back(l[0]);
        return chaves;
    }

    // The template's CT-e number and movement, its lines and its instalments, in order.
    void LerModelo() {
        const auto modelo = c_.Consultar(
            "SELECT `NotaFiscal`, `movimento` FROM " + De("notassai") + " WHERE `INDEX` = ?", {modelo_.Registro});
        numeroModelo_ = modelo.at(0).at(0);
        movimentoModelo_ = modelo.at(0).at(1);
        // Lines are linked by the CT-e number and instalments by the movement, hence the record is
        // read first. Later steps take positions 0 and 1 of both lists, and at() throws if the
        // template has fewer.
        linhas_ = Chaves("itensnota", "ITEM", "NumNota", numeroModelo_);
        parcelas_ = Chaves("lancpag", "Documento", "Numnota", movimentoModelo_);
    }

    void Registros() {
        const TMarcaCte& escolha = MarcaCte(TAcaoMarca::Selecao);
        // A CT-e no manifest took is marked as its save leaves it: offered to the manifests.
        const auto marca = [](const char* Escolhido, const char* Livre) {
            return "IF(a.mdfe IS NULL, '" + std::string(Livre) + "', '" + Escolhido + "')";
        };
        // The movement becomes a.n, the value Financeiro writes to lancbanco and lancpag, which
        // keeps the three linked. The ? of campo5 comes before the one in the join, so the
        // database name is the first value. A protocol has 15 digits: number 253 issued in 2024
        // gives 131240000000253.
        Copiar("notassai",
               {{"notafiscal", "a.numero"},
                {"dataemissao", "a.emissao"},
                {"datasaidaentrada", "a.emissao"},
                {"chave_acesso", "a.chave"},
                // The authority's numbers of MG and the year: none the fake authority gives the roads' CT-e.
                {"protocolo", "CONCAT('131', DATE_FORMAT(a.emissao, '%y'), LPAD(a.numero, 10, '0'))"},
                {"recibo", "CONCAT('311', DATE_FORMAT(a.emissao, '%y'), LPAD(a.numero, 10, '0'))"},
                {"campo5", "?"},
                {"razaosocial", "a.remetente"},
                {"movimento", "a.n"},
                {"venc1", "DATE_ADD(a.emissao, INTERVAL 30 DAY)"},
                {"venc2", "DATE_ADD(a.emissao, INTERVAL 60 DAY)"},
                {"tipodocfisc", marca(escolha.TipoDocFisc, "1")},
                {"clasfisc_a", "IF(a.mdfe IS NULL, NULL, a.mdfe)"},
                {"mdfeenviado", marca(escolha.MdfeEnviadoNota, "0")}},
               "anos a JOIN " + De("notassai") + " t ON t.`INDEX` = ? ORDER BY a.n", {Q(destino_), modelo_.Registro});
    }

    void Linhas() {
        const TMarcaCte& escolha = MarcaCte(TAcaoMarca::Selecao);
        // The first line of a CT-e a manifest took as the pick marks it; the second, and the first of the others, as
        // the template's second line, which no pick took.
        const auto marca = [](const char* Coluna, const char* Escolhido) {
            return "IF(f.linha = 1 AND a.mdfe IS NOT NULL, '" + std::string(Escolhido) + "', l2." +
                   Identificador(Coluna) + ")";
        };
        // Here t is the template line with the same position as f.linha, while l2 is the second
        // line for both rows and serves only the marks. That is why the second key is bound twice.
        Copiar("itensnota",
               {{"numnota", "a.numero"},
                {"cor", "f.chave"},
                {"localestoque", "f.numero"},
                {"descprod", "a.destinatario"},
                {"ipi", "DATE_FORMAT(a.emissao, '%d/%m/%Y')"},
                {"incluidomdfe", marca("incluidomdfe", escolha.IncluidoMdfe)},
                {"mdfeenviado", marca("mdfeenviado", escolha.MdfeEnviadoItem)},
                {"cteenviado", marca("cteenviado", escolha.CteEnviado)}},
               "anos a JOIN anos_nf f ON f.n = a.n JOIN " + De("itensnota") +
                   " t ON t.`ITEM` = IF(f.linha = 1, ?, ?) JOIN " + De("itensnota") +
                   " l2 ON l2.`ITEM` = ? ORDER BY a.n, f.linha",
               {linhas_.at(0), linhas_.at(1), linhas_.at(1)});
    }

    void Financeiro() {
        // Each CT-e gets one lancbanco row and two in lancpag, where p pairs positions 1 and 2
        // with the template's instalment keys. Issued on 1 March, they fall due on 31 March and 30
        // April. For received ones `CentroCusto` takes the due date as text; open ones keep the
        // template's values.
        Copiar("lancbanco",
               {{"movimento", "a.n"},
                {"notafiscal", "a.numero"},
                {"dataemissao", "a.emissao"},
                {"datasaidaentrada", "a.emissao"},
                {"nome", "a.remetente"},
                {"unidade adm", "a.numero"},
                {"deschist", "CONCAT('DUPLICATA(S) DA NFe', a.numero)"},
                {"formpag", "IF(a.recebida, 'A VISTA', t.`Formpag`)"}},
               "anos a JOIN " + De("lancbanco") + " t ON t.`Movimento` = ? ORDER BY a.n", {movimentoModelo_});
        // A received instalment as the desk settles it: paid in cash on its due date.
        Copiar("lancpag",
               {{"numnota", "a.n"},
                {"dataemissao", "a.emissao"},
                {"datavencimento", "DATE_ADD(a.emissao, INTERVAL 30 * p.linha DAY)"},
                {"historico", "CONCAT('DUPLICATA NFe', a.numero, '/', p.linha, ' DE 2')"},
                {"nome", "a.remetente"},
                {"quitado", "IF(a.recebida, 'RECEBIDA', t.`Quitado`)"},
                {"contabanco", "IF(a.recebida, 'Caixa', t.`ContaBanco`)"},
                {"centrocusto",
                 "IF(a.recebida, DATE_FORMAT(DATE_ADD(a.emissao, INTERVAL 30 * p.linha DAY), '%d/%m/%Y'), "
                 "t.`CentroCusto`)"},
                {"formpag", "IF(a.recebida, 'A VISTA', t.`Formpag`)"}},
               "anos a JOIN (SELECT 1 AS linha, ? AS documento UNION ALL SELECT 2, ?) p JOIN " + De("lancpag") +
                   " t ON t.`Documento` = p.documento ORDER BY a.n, p.linha",
               {parcelas_.at(0), parcelas_.at(1)});
    }

    void DocumentosDosManifestos() {
        // The template's manifest took one CT-e, so its value and weight are multiplied by
        // PorManifesto. The weight is text with a decimal comma: '0,125' is read as 0.125, becomes
        // 2.5 and is written as '2,5'. A thousands dot in it would be taken for the decimal point.
        Copiar("mdfe",
               {{"nummdfe", "d.m"},
                {"datahoraemissao", "d.emissao"},
                {"dthoraviagem", "d.emissao"},
                {"chave_acesso", "d.chave"},
                {"protocolo", "CONCAT('931', LPAD(d.m, 12, '0'))"},
                {"enviado", "1"},
                {"encerrado", "0"},
                {"cancelado", "0"},
                {"nf1a", "t.`nf1a` * " + std::to_string(PorManifesto)},
                {"pesobruto",
                 "REPLACE(REPLACE(t.`pesobruto`, ',', '.') * " + std::to_string(PorManifesto) + ", '.', ',')"}},
               "anos_mdfe d JOIN " + De("mdfe") + " t ON t.`id` = ? ORDER BY d.m", {modelo_.Manifesto});
        // The child tables refer to a manifest by its number, not by its id, so the template's
        // number is looked up for the joins below.
        const QVariant numero =
            c_.Consultar("SELECT `nummdfe` FROM " + De("mdfe") + " WHERE `id` = ?", {modelo_.Manifesto}).at(0).at(0);
        // Both f.linha = 1 and the single template row picked by MIN(`id`) keep this at one row
        // per CT-e; more matches on either side would multiply the documents.
        Copiar("mdfe_nfs", {{"nummdfe", "a.mdfe"}, {"nf", "a.numero"}, {"chave", "a.chave"}, {"pesol", "f.numero"}},
               "anos a JOIN anos_nf f ON f.n = a.n AND f.linha = 1 JOIN " + De("mdfe_nfs") +
                   " t ON t.`id` = (SELECT MIN(`id`) FROM " + De("mdfe_nfs") +
                   " WHERE `nummdfe` = ?) WHERE a.mdfe IS NOT NULL ORDER BY a.n",
               {numero});
        c_.Executar("INSERT INTO " + Em("mdfe_ctes") +
                    " (`nummdfe`, `cte`) SELECT mdfe, chave FROM anos WHERE mdfe IS NOT NULL ORDER BY n");
        const std::pair<const char*, const char*> filhas[] = {{"mdfe_veiculo", "num_mdfe"},
                                                              {"mdfe_mun_descarga", "nummdfe"},
                                                              {"mdfe_localcarga", "nummdfe"},
                                                              {"mdfe_uf_percurso", "num_mdfe"},
                                                              {"mdfe_reboque", "num_mdfe"}};
        // Every child row of the template is repeated for each manifest, so two unloading rows
        // there give two in each copy. The chavenf replacement acts only in tables that have that
        // column.
        for (const auto& [tabela, vinculo] : filhas)
            Copiar(tabela, {{vinculo, "d.m"}, {"chavenf", "d.primeiro"}},
                   "anos_mdfe d JOIN " + De(tabela) + " t ON t." + Identificador(vinculo) + " = ? ORDER BY d.m",
                   {numero});
    }

    // The ranges the numbering passes over, voided in homologation on the day of the CT-e before them.
    void Inutilizacoes() {
        for (int q = 1; q <= 3; ++q) {
            // Must match the thresholds of NumeroSql, and 2 * (q - 1) adds the numbers skipped
            // earlier. With 1000 CT-e the ranges are 251 to 252, 503 to 504 and 755 to 756.
            const int antes = registros_ * q / 4;
            const int inicial = antes + 2 * (q - 1) + 1;
            // The row n = antes supplies the date. When antes is 0, as for the first range with
            // fewer than four CT-e, no row matches and nothing is inserted.
            c_.Executar("INSERT INTO " + Em("inutilizacao_cte") +
                            " (`modelo`, `serie`, `inicial`, `final`, `tpamb`, `protocolo`, `quando`) SELECT 57, 1, ?, "
                            "?, 2, CONCAT('131', LPAD(?, 12, '0')), emissao FROM anos WHERE n = ?",
                        {inicial, inicial + 1, q, antes});
        }
    }

    TConexaoBanco& c_;
    std::string destino_;
    TModeloAnos modelo_;
    int registros_;
    QDate hoje_;
    QVariant numeroModelo_, movimentoModelo_;
    std::vector<QVariant> linhas_, parcelas_;
};

}  // namespace

std::vector<std::string> ColunasGravaveis(TConexaoBanco& Conexao, const std::string& Banco, const std::string& Tabela) {
    std::vector<std::string> colunas;
    // The server refuses values for generated columns, and leaving out the auto-increment ones
    // lets it number the copies. EXTRA is tested both for the word GENERATED and for the bare
    // words some servers report. An unknown table gives an empty list, not an error.
    for (const auto& l : Conexao.Consultar(
             "SELECT `COLUMN_NAME` FROM information_schema.`COLUMNS` WHERE `TABLE_SCHEMA` = ? AND `TABLE_NAME` = ? "
             "AND `EXTRA` NOT LIKE '%auto_increment%' AND `EXTRA` NOT LIKE '%GENERATED%' AND `EXTRA` NOT IN "
             "('VIRTUAL', 'PERSISTENT', 'STORED') ORDER BY `ORDINAL_POSITION`",
             {Q(Banco), Q(Tabela)}))
        colunas.push_back(l[0].toString().toStdString());
    return colunas;
}

void PreencherAnos(TConexaoBanco& Conexao, const std::string& Destino, const TModeloAnos& Modelo, int Registros,
                   const QDate& Hoje) {
    TPreenchimento(Conexao, Destino, Modelo, Registros, Hoje).Preencher();
}
