#pragma once

// The texts the DAMDFE prints from a manifest and its printing component: issuer lines, protocol line, marks,
// vehicle and document lines. Internal to fiscal/print.

#include <string>
#include <vector>

namespace mdfe {
class TMDFe;
class TROZuMDFeDAMDFeRL;
struct TinfMunDescargaCollectionItem;
}  // namespace mdfe

namespace mdfe::damdfe {

// One per line: street, district and number (none when "0"), the complement when there is one, town, state
// and zip code, CNPJ or CPF and state registration, phone, and the component's site and e-mail when set.
std::string DadosEmitente(const TMDFe& MDFe, const TROZuMDFeDAMDFeRL& DAMDFe);

// The protocol line and whether it is the contingency notice (a manifest issued in contingency and not yet
// authorized): the component's Protocolo on a normal emission when set, else the protocol number, three blanks
// and the receipt's time in the system's format.
struct TLinhaProtocolo {
    std::string Texto;
    bool Contingencia = false;
};
TLinhaProtocolo LinhaProtocolo(const TMDFe& MDFe, const TROZuMDFeDAMDFeRL& DAMDFe);

// The two marks of the observations band (empty when none): never sent, homologation, and cancelled, closed,
// denied or the reason of any other status.
struct TMarcas {
    std::string Primeira, Segunda;
};
TMarcas Marcas(const TMDFe& MDFe, const TROZuMDFeDAMDFeRL& DAMDFe);

// The documents of one unloading municipality, one line each: a kind padded to 14 characters and the key in
// groups of four, or the issuer, series and number of a paper document.
std::vector<std::string> LinhasDocumentos(const TinfMunDescargaCollectionItem& Municipio, const TMDFe& MDFe);

// Per vehicle (the traction unit first, then the trailers): the masked plate and its state, and the RNTRC of its
// owner, else of the manifest.
std::vector<std::string> Placas(const TMDFe& MDFe);
std::vector<std::string> RNTRCs(const TMDFe& MDFe);

// infCpl with its escaped "<BR>" marks and its ";" as line breaks.
std::string Observacoes(const TMDFe& MDFe);

}  // namespace mdfe::damdfe
