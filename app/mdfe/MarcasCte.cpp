/*
 * Writes the marks that tell whether a manifest holds a CT-e, taking the values for each action
 * from one constant table. MarcarCte and MarcarCteDoNumero differ only in the search column; both
 * go through Marcar, which finds the record, looks up the action and updates the record and then
 * its line. No transaction is begun here, so keeping the two updates together is up to the caller.
 */
#include "app/mdfe/MarcasCte.h"

#include "app/base/TextoQt.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/Excecoes.h"

namespace {

using enum TAcaoMarca;

// Values follow the field order of TMarcaCte. Encerramento, for one, frees the record ("1", no
// number) while its line keeps incluidomdfe and cteenviado at "1".
constexpr TMarcaCte Marcas[] = {
    {Selecao, "0", true, "1", "1", "1", "1"},           {Gravar, "0", true, "1", "1", "1", "1"},
    {ExcluirDocumento, "1", false, "0", "0", "0", "0"}, {VoltarNfs, "1", false, "0", "0", "0", "1"},
    {ExcluirMdfe, "1", false, "0", "0", "0", "0"},      {Cancelamento, "1", false, "0", "0", "0", "0"},
    {Encerramento, "1", false, "0", "1", "0", "1"},     {Liberacao, "1", false, "0", "0", "0", "1"},
};

}  // namespace

const TMarcaCte& MarcaCte(TAcaoMarca Acao) {
    for (const TMarcaCte& m : Marcas)
        if (m.Acao == Acao) return m;
    // Each action has a row above; one added to the enum without a row ends here.
    throw EROZuException("Ação de marcação desconhecida");
}

namespace {

// The first record whose Coluna holds Valor, and its first invoice line.
bool Marcar(TConexaoBanco& Conexao, const char* Coluna, const std::string& Valor, const std::string& NumMdfe,
            TAcaoMarca Acao) {
    // An empty value would otherwise match a record whose column is blank.
    if (Valor.empty()) return false;
    const auto notas = Conexao.Consultar(
        "SELECT `INDEX`, `NotaFiscal` FROM `notassai` WHERE `" + std::string(Coluna) + "` = ? ORDER BY `INDEX` LIMIT 1",
        {QString::fromStdString(Valor)});
    if (notas.empty()) return false;
    const TMarcaCte& m = MarcaCte(Acao);
    // A null QVariant stores NULL, and NumMdfe is then ignored.
    const QVariant numero = m.ComNumero ? QVariant(QString::fromStdString(NumMdfe)) : QVariant();
    Conexao.Executar("UPDATE `notassai` SET `TipoDocFisc` = ?, `ClasFisc_A` = ?, `mdfeenviado` = ? WHERE `INDEX` = ?",
                     {Q(m.TipoDocFisc), numero, Q(m.MdfeEnviadoNota), notas[0][0]});
    Conexao.Executar(
        "UPDATE `itensnota` SET `incluidomdfe` = ?, `mdfeenviado` = ?, `cteenviado` = ? WHERE `NumNota` = ? "
        "ORDER BY `ITEM` LIMIT 1",
        {Q(m.IncluidoMdfe), Q(m.MdfeEnviadoItem), Q(m.CteEnviado), notas[0][1]});
    return true;
}

}  // namespace

bool MarcarCte(TConexaoBanco& Conexao, const std::string& Chave, const std::string& NumMdfe, TAcaoMarca Acao) {
    return Marcar(Conexao, "Chave_acesso", Chave, NumMdfe, Acao);
}

bool MarcarCteDoNumero(TConexaoBanco& Conexao, const std::string& NotaFiscal, const std::string& NumMdfe,
                       TAcaoMarca Acao) {
    return Marcar(Conexao, "NotaFiscal", NotaFiscal, NumMdfe, Acao);
}
