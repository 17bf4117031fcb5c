#include "app/dados/EsquemaBanco.h"

#include <algorithm>

#include "app/dados/EsquemaLinhas.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

using namespace esquema;

constexpr TLinhaEsquema LinhaMva{"notassaitemp", "mva", Sql("varchar(20)"), 0, "'0'"};

// The scratch twin of notassai: the same columns, types and defaults, mva after emailcli, no key. The environment of
// the authorization, added to notassai after the twin was made in older databases, stays out of it: the reports
// never list it.
TTabelaEsquema Notassaitemp(const TTabelaEsquema& Notassai) {
    TTabelaEsquema twin{LinhaMva.Tabela, Notassai.Colunas};
    std::erase_if(twin.Colunas, [](const TColunaEsquema& c) { return c.Nome == "tpamb"; });
    for (auto& c : twin.Colunas) c.Chave = c.AutoIncremento = false;
    auto emailcli = std::find_if(twin.Colunas.begin(), twin.Colunas.end(),
                                 [](const TColunaEsquema& c) { return c.Nome == "emailcli"; });
    if (emailcli == twin.Colunas.end()) throw EROZuException("notassai sem a coluna emailcli");
    twin.Colunas.insert(emailcli + 1, ResolverColuna(LinhaMva));
    return twin;
}

std::vector<TTabelaEsquema> Montar(std::initializer_list<std::span<const TLinhaEsquema>> Grupos) {
    std::vector<TLinhaEsquema> linhas;
    for (auto grupo : Grupos) linhas.insert(linhas.end(), grupo.begin(), grupo.end());
    return MontarTabelas(linhas);
}

// The companies database's own tables: the companies and those in use.
bool TabelaDasEmpresas(const TTabelaEsquema& Tabela) {
    return Tabela.Nome == "empresa" || Tabela.Nome == "empresa_em_uso";
}

std::vector<TTabelaEsquema> TabelasEmpresas() {
    auto todas = Montar({LinhasEmpresas()});
    std::erase_if(todas, [](const TTabelaEsquema& t) { return !TabelaDasEmpresas(t); });
    return todas;
}

std::vector<TTabelaEsquema> TabelasEmpresa() {
    auto tabelas = Montar({LinhasNotas(), LinhasEmpresas(), LinhasCadastros(), LinhasFinanceiro(), LinhasMdfe(),
                           LinhasEstoque(), LinhasAuxiliares(), LinhasFolha()});
    std::erase_if(tabelas, TabelaDasEmpresas);
    tabelas.insert(tabelas.begin() + 1, Notassaitemp(tabelas.front()));
    return tabelas;
}

}  // namespace

const std::vector<TTabelaEsquema>& TabelasBanco(TBancoEsquema Banco) {
    static const std::vector<TTabelaEsquema> empresas = TabelasEmpresas();
    static const std::vector<TTabelaEsquema> empresa = TabelasEmpresa();
    return Banco == TBancoEsquema::Empresas ? empresas : empresa;
}

const TTabelaEsquema& TabelaEsquema(std::string_view Nome) {
    for (auto banco : {TBancoEsquema::Empresa, TBancoEsquema::Empresas})
        for (const auto& t : TabelasBanco(banco))
            if (SameText(t.Nome, Nome)) return t;
    throw EROZuException("Tabela desconhecida no esquema: " + std::string(Nome));
}
