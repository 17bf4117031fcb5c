/*
 * Holds a list of index needs, one entry per database table, and hands the entries one after
 * another to AjustarTabela, which does the comparing and altering. The list is plain data: serving
 * a new lookup means adding an index to its table's entry, or a new entry with its own phrase.
 * What comes back is gathered into one list of warnings for the caller to show.
 */
#include "app/dados/IndicesBuscas.h"

#include "app/dados/AjusteTabelas.h"

namespace {

// Shared by the entries whose indexes serve the same lookups; notassai has a longer phrase because
// it also covers movement and issue date.
constexpr const char* PorChave = "as buscas rápidas por chave de acesso, protocolo e número";

// Each table's indexes, with what they serve, as the clerk is told when the start could not add them.
const TAjusteTabela Buscas[] = {
    {"notassai",
     {Indice("chave_acesso", {"Chave_acesso"}), Indice("protocolo", {"Protocolo"}),
      Indice("notafiscal", {"NotaFiscal"}), Indice("movimento", {"movimento"}), Indice("dataemissao", {"DataEmissao"})},
     "as buscas rápidas por chave de acesso, protocolo, número, movimento e data de emissão"},
    {"itensnota", {Indice("numnota", {"NumNota"})}, PorChave},
    {"envio_cte", {Indice("chave", {"chave"})}, PorChave},
    {"lancpag", {Indice("numnota", {"Numnota"})}, "as buscas rápidas das parcelas de cada movimento do financeiro"},
    {"mdfe_localcarga", {Indice("nummdfe", {"nummdfe"})}, "as buscas rápidas dos locais de carga de cada MDF-e"},
    {"mdfe_uf_percurso", {Indice("num_mdfe", {"num_mdfe"})}, "as buscas rápidas do percurso de cada MDF-e"},
    {"mdfe_veiculo", {Indice("num_mdfe", {"num_mdfe"})}, "as buscas rápidas do veículo de cada MDF-e"},
    {"mdfe_reboque", {Indice("num_mdfe", {"num_mdfe"})}, "as buscas rápidas dos reboques de cada MDF-e"},
    {"mdfe_mun_descarga", {Indice("nummdfe", {"nummdfe"})}, "as buscas rápidas das descargas de cada MDF-e"},
    {"mdfe_ctes", {Indice("nummdfe", {"nummdfe"})}, "as buscas rápidas dos CT-e de cada MDF-e"},
    {"mdfe_nfs", {Indice("nummdfe", {"nummdfe"})}, "as buscas rápidas das NF-e de cada MDF-e"},
};

}  // namespace

// One text per table whose adjustment returned a warning; an empty vector means none did. A
// warning does not stop the loop, so a busy table leaves the following ones their turn, while an
// exception from AjustarTabela ends it.
std::vector<std::string> CriarIndicesBuscas(TConexaoBanco& Conexao) {
    std::vector<std::string> avisos;
    for (const TAjusteTabela& ajuste : Buscas)
        if (const TResultadoAjuste feito = AjustarTabela(Conexao, ajuste); feito.Aviso) avisos.push_back(*feito.Aviso);
    return avisos;
}
