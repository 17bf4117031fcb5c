#include "app/dados/InstrucoesEsquema.h"

#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/Excecoes.h"

namespace {

// The columns whose SQL type the schema fixes are those of a table's creation statement; the others reach the
// table through upgrade statements. Keys come from upgrade statements too.
std::string Criacao(const char* Tabela, bool SeNaoExistir, const char* OpcoesTabela = "ENGINE=InnoDB") {
    TOpcoesCriacao opcoes;
    opcoes.SeNaoExistir = SeNaoExistir;
    opcoes.SomenteTiposExatos = true;
    opcoes.ComChave = false;
    opcoes.OpcoesTabela = OpcoesTabela;
    return CriarTabela(TabelaEsquema(Tabela), opcoes);
}

// The MDF-e tables whose creation statements leave `id` without key or default: these statements give it
// AUTO_INCREMENT and the primary key, and rows stored with 0 by older programs take new numbers.
struct TChaveMdfe {
    const char* Instrucao;
    const char* Tabela;
    const char* TipoId;
};
constexpr TChaveMdfe ChavesMdfe[] = {
    {"qchavemdfe", "mdfe", "int(11)"},
    {"qchavemdfelocal", "mdfe_localcarga", "int(11)"},
    {"qchavemdfeufs", "mdfe_uf_percurso", "int(11)"},
    {"qchavemdfeveiculo", "mdfe_veiculo", "int(20)"},
    {"qchavemdfedescarga", "mdfe_mun_descarga", "int(20)"},
    {"qchavemdfectes", "mdfe_ctes", "int(20)"},
    {"qchavemdfenfs", "mdfe_nfs", "int(20)"},
    {"qchavemdfeencerrados", "mdfeencerrados", "int(10)"},
};

std::string ChaveMdfe(const TChaveMdfe& C) {
    return "ALTER TABLE " + Identificador(C.Tabela) + " MODIFY `id` " + C.TipoId +
           " NOT NULL AUTO_INCREMENT, ADD PRIMARY KEY (`id`);";
}

// A column a later program added to a table of older databases, placed after the column the schema puts before it.
std::string ColunaAcrescentada(const char* Tabela, const char* Coluna, const char* Depois) {
    return "ALTER TABLE " + Identificador(Tabela) + " ADD COLUMN IF NOT EXISTS " +
           DefinicaoColuna(*TabelaEsquema(Tabela).Coluna(Coluna), false) + " AFTER " + Identificador(Depois) + ";";
}

std::vector<TInstrucaoEsquema> Montar() {
    constexpr auto Empresa = TBancoEsquema::Empresa;
    constexpr auto Empresas = TBancoEsquema::Empresas;
    std::vector<TInstrucaoEsquema> instrucoes = {
        {"ZQuerymanifest", Empresa, Criacao("manifestacao", true)},
        {"QueryMDFE", Empresa, Criacao("mdfe", false)},
        {"QUERYLOCAL", Empresa, Criacao("mdfe_localcarga", false)},
        {"QUERYUFS", Empresa, Criacao("mdfe_uf_percurso", false)},
        {"QUERYVEI", Empresa, Criacao("mdfe_veiculo", false)},
        {"QUERYDESCARGA", Empresa, Criacao("mdfe_mun_descarga", false)},
        {"QUERYCTES", Empresa, Criacao("mdfe_ctes", false)},
        {"QUERYNFES", Empresa, Criacao("mdfe_nfs", false)},
        {"queryencerrrados", Empresa, Criacao("mdfeencerrados", false)},
        {"QUERYBOLETO", Empresa,
         "ALTER TABLE boleto ADD boletoincluido VARCHAR(10) NULL DEFAULT NULL AFTER Formpag, ADD boletogerado "
         "VARCHAR(10) NULL DEFAULT NULL AFTER boletoincluido, ADD remessagerada VARCHAR(10) NULL DEFAULT NULL AFTER "
         "boletogerado, ADD boletoimpresso VARCHAR(10) NULL DEFAULT NULL AFTER remessagerada, ADD boletopago "
         "VARCHAR(10) NULL DEFAULT NULL AFTER boletoimpresso,\n"
         " ADD boletocancelado VARCHAR(10) NULL DEFAULT NULL AFTER boletopago, ADD remessaenviada VARCHAR(10) NULL "
         "DEFAULT NULL AFTER boletocancelado, ADD retornorecebido VARCHAR(10) NULL DEFAULT NULL AFTER "
         "remessaenviada;"},
        {"queryalteraestoque", Empresa,
         "ALTER TABLE estoque CHANGE Descricao Descricao VARCHAR(200) CHARACTER SET latin1 COLLATE latin1_swedish_ci "
         "NULL DEFAULT NULL;"},
        {"queryalteramateria", Empresa,
         "ALTER TABLE materia CHANGE Descricao Descricao VARCHAR(200) CHARACTER SET latin1 COLLATE latin1_swedish_ci "
         "NULL DEFAULT NULL;"},
        {"queryalteraitensnf", Empresa,
         "ALTER TABLE itensnota CHANGE Descprod Descprod VARCHAR(200) CHARACTER SET latin1 COLLATE "
         "latin1_swedish_ci NULL DEFAULT NULL;"},
        {"qalterafunc", Empresa,
         "ALTER TABLE fimpcadast ADD COLUMN IF NOT EXISTS setor VARCHAR(100) NULL DEFAULT NULL AFTER obs, ADD "
         "COLUMN IF NOT EXISTS funcao VARCHAR(100) NULL DEFAULT NULL AFTER setor, ADD COLUMN IF NOT EXISTS cond "
         "VARCHAR(30) NULL DEFAULT NULL AFTER funcao, ADD COLUMN IF NOT EXISTS cond2 VARCHAR(30) NULL DEFAULT NULL "
         "AFTER cond\n"
         ", ADD COLUMN IF NOT EXISTS cond3 VARCHAR(30) NULL DEFAULT NULL AFTER cond2, ADD COLUMN IF NOT EXISTS  data "
         " DATE NULL DEFAULT NULL AFTER  cond3 , ADD COLUMN IF NOT EXISTS  mes  VARCHAR(30) NULL DEFAULT NULL AFTER  "
         "data , ADD COLUMN IF NOT EXISTS  ano  VARCHAR(4) NULL DEFAULT NULL AFTER  mes ;"},
        {"qalteranotas", Empresa,
         "ALTER TABLE notassai ADD COLUMN IF NOT EXISTS fichavale VARCHAR(1) NULL DEFAULT NULL AFTER emailcli, ADD "
         "COLUMN IF NOT EXISTS planilha VARCHAR(1) NULL DEFAULT NULL AFTER fichavale, ADD COLUMN IF NOT EXISTS "
         "nomecliente VARCHAR(100) NULL DEFAULT NULL AFTER planilha, ADD COLUMN IF NOT EXISTS denegada VARCHAR(1) "
         "NULL DEFAULT NULL AFTER nomecliente, ADD COLUMN IF NOT EXISTS mdfeenviado VARCHAR(1) NULL DEFAULT NULL "
         "AFTER denegada, ADD COLUMN IF NOT EXISTS averbacao VARCHAR(100) NULL DEFAULT NULL AFTER mdfeenviado, ADD "
         "COLUMN IF NOT EXISTS tpamb TINYINT(3) UNSIGNED NULL DEFAULT NULL AFTER averbacao ;"},
        {"zqcriaplanilhas", Empresa, Criacao("planilhas", true, "ENGINE=InnoDB DEFAULT CHARSET=latin1")},
        {"qalteraplanilhas", Empresa, "ALTER TABLE `planilhas`  ADD PRIMARY KEY (`id`,`codaidf`);"},
        {"qalteraplanilhas1", Empresa,
         "ALTER TABLE `planilhas`  MODIFY `id` int(20) NOT NULL AUTO_INCREMENT, AUTO_INCREMENT=0;"},
        {"qalteraitensnota", Empresa,
         "ALTER  TABLE `itensnota` ADD COLUMN IF NOT EXISTS `cteenviado` VARCHAR(20) NULL DEFAULT NULL AFTER "
         "`Vicmscred`, ADD COLUMN IF NOT EXISTS `mdfeenviado` VARCHAR(20) NULL DEFAULT NULL AFTER `cteenviado`\n"
         ", ADD COLUMN IF NOT EXISTS `incluidomdfe` VARCHAR(20) NULL DEFAULT NULL AFTER `mdfeenviado`;"},
        {"QUERYREBOQUE", Empresa, Criacao("mdfe_reboque", false)},
        {"qalterareboque1", Empresa, "ALTER TABLE `mdfe_reboque`  ADD PRIMARY KEY (`id`,`num_mdfe`);"},
        {"qalterareboque2", Empresa,
         "ALTER TABLE `mdfe_reboque`  MODIFY `id` int(20) NOT NULL AUTO_INCREMENT, AUTO_INCREMENT=0;"},
        {"qalteramdfenfs", Empresa,
         "ALTER TABLE mdfe_nfs ADD COLUMN IF NOT EXISTS averbacao VARCHAR(100) NULL DEFAULT NULL AFTER seguro;"},
        {"qcreatenotas", Empresa, Criacao("notassaitemp", true)},
        {"ZQencerrados", Empresa,
         "ALTER TABLE mdfeencerrados  ADD COLUMN IF NOT EXISTS motorista  VARCHAR(100) NULL DEFAULT NULL AFTER "
         "situacao, ADD COLUMN IF NOT EXISTS uf VARCHAR(10) NULL DEFAULT NULL AFTER motorista;"},
        {"zqalteraitens", Empresa,
         "ALTER TABLE itensnota ADD COLUMN IF NOT EXISTS incluidomdfe VARCHAR(10) NULL DEFAULT NULL AFTER "
         "mdfeenviado ;"},
        {"qalteralancbanco", Empresa, ColunaAcrescentada("lancbanco", "ParcelasDoFinanceiro", "CODRED")},
        {"queryalteraempresa1", Empresas,
         "ALTER TABLE empresa  ADD COLUMN IF NOT EXISTS  permitir  VARCHAR(50) NULL DEFAULT NULL AFTER Fantasia, ADD "
         "COLUMN IF NOT EXISTS Contabilidade VARCHAR(100) NULL DEFAULT NULL AFTER permitir ;"},
        {"queryalteraempresa2", Empresas,
         "ALTER  TABLE `empresa` ADD COLUMN IF NOT EXISTS `xseg` VARCHAR(200) NULL DEFAULT NULL AFTER "
         "`Contabilidade`, ADD COLUMN IF NOT EXISTS `cnpjseg` VARCHAR(20) NULL DEFAULT NULL AFTER `xseg`, ADD COLUMN "
         "IF NOT EXISTS `apol` VARCHAR(50) NULL DEFAULT NULL AFTER `cnpjseg`, ADD COLUMN IF NOT EXISTS `averl` "
         "VARCHAR(50) NULL DEFAULT NULL AFTER `apol`\n"
         ", ADD COLUMN IF NOT EXISTS `email1` VARCHAR(50) NULL DEFAULT NULL AFTER `averl`, ADD COLUMN IF NOT EXISTS "
         "`email2` VARCHAR(50) NULL DEFAULT NULL AFTER `email1`, ADD COLUMN IF NOT EXISTS `email3` VARCHAR(50) NULL "
         "DEFAULT NULL AFTER `email2`;"},
        {"queryalteraempresa3", Empresas,
         "ALTER TABLE empresa  ADD COLUMN IF NOT EXISTS  numeroserie VARCHAR(100) NULL DEFAULT NULL AFTER email3,ADD "
         "COLUMN IF NOT EXISTS  SSLLib VARCHAR(10) NULL DEFAULT NULL AFTER numeroserie,\n"
         "ADD COLUMN IF NOT EXISTS  CryptLib VARCHAR(10) NULL DEFAULT NULL AFTER SSLLib,ADD COLUMN IF NOT EXISTS  "
         "HttpLib VARCHAR(10) NULL DEFAULT NULL AFTER CryptLib, ADD COLUMN IF NOT EXISTS  XmlSignLib VARCHAR(10) NULL "
         "DEFAULT NULL AFTER HttpLib,\n"
         "ADD COLUMN IF NOT EXISTS  ssltype  VARCHAR(10) NULL DEFAULT NULL AFTER XmlSignLib,ADD COLUMN IF NOT EXISTS "
         "  campo1 VARCHAR(100) NULL DEFAULT NULL AFTER XmlSignLib,ADD COLUMN IF NOT EXISTS  campo2 VARCHAR(100) NULL "
         "DEFAULT NULL AFTER campo1,\n"
         "ADD COLUMN IF NOT EXISTS  campo3 VARCHAR(100) NULL DEFAULT NULL AFTER campo2,ADD COLUMN IF NOT EXISTS  "
         "campo4 VARCHAR(100) NULL DEFAULT NULL AFTER campo3;"},
    };
    // The keys of the MDF-e tables come before the three statements of the companies database.
    auto posicao = instrucoes.end() - 3;
    for (const TChaveMdfe& c : ChavesMdfe)
        posicao = instrucoes.insert(posicao, {c.Instrucao, Empresa, ChaveMdfe(c)}) + 1;
    return instrucoes;
}

}  // namespace

const std::vector<TInstrucaoEsquema>& InstrucoesEsquema() {
    static const std::vector<TInstrucaoEsquema> instrucoes = Montar();
    return instrucoes;
}

const TInstrucaoEsquema& InstrucaoEsquema(std::string_view Nome) {
    for (const auto& i : InstrucoesEsquema())
        if (i.Nome == Nome) return i;
    throw EROZuException("Instrução de esquema desconhecida: " + std::string(Nome));
}

std::vector<std::string> InstrucoesChavesMdfe() {
    std::vector<std::string> nomes;
    for (const TChaveMdfe& c : ChavesMdfe) nomes.emplace_back(c.Instrucao);
    return nomes;
}

bool ExecutarInstrucao(TConexaoBanco& Conexao, std::string_view Nome, std::string* Erro) {
    return Conexao.ExecutarProtegido(InstrucaoEsquema(Nome).Texto, Erro);
}
