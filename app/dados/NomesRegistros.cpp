/*
 * Gives the data module's datasets the functions that word their records for the clerk. Nomes
 * pairs groups of dataset names with one function each, and NomearRegistros hands that function to
 * every dataset of the group. The functions capture nothing and read only the record passed to
 * them, so the text follows the fields' values at the moment of the call.
 */
#include "app/dados/NomesRegistros.h"

#include <functional>
#include <initializer_list>

#include "app/dados/module.h"
#include "platform/db/DataSet.h"

namespace {

struct TNomesDataSets {
    // Datasets listed together share one function, so each of them must have the fields it reads.
    std::initializer_list<const char*> DataSets;
    std::function<TNomeRegistro(const TRegistro&)> Nomear;
};

// "NOME (CNPJ 11444777000161)"
std::string ComCnpj(const TRegistro& R) { return R.Texto("Nome") + " (CNPJ " + R.Texto("CNPJ") + ")"; }

const TNomesDataSets Nomes[] = {
    {{"tblclientes"},
     [](const TRegistro& R) -> TNomeRegistro {
         return {"O CLIENTE " + R.Texto("Codigo1") + " - " + R.Texto("Nome"), false, "cliente"};
     }},
    {{"qtransp", "tbltransp"},
     [](const TRegistro& R) -> TNomeRegistro {
         // With Nome "ANA" and CNPJ 11444777000161 this gives "A TRANSPORTADORA ANA (CNPJ
         // 11444777000161)". The flag after the text is true in the entries whose text begins with
         // "A" and false in those with "O"; a new entry keeps to that.
         return {"A TRANSPORTADORA " + ComCnpj(R), true, "transportadora"};
     }},
    {{"tblcadastroempresas", "tblempresa"},
     [](const TRegistro& R) -> TNomeRegistro {
         return {"A EMPRESA " + ComCnpj(R), true, "empresa"};
     }},
    {{"tbllancamento", "QLANCAMENTO"},
     [](const TRegistro& R) -> TNomeRegistro {
         return {"O MOVIMENTO " + R.Texto("Movimento"), false, "movimento"};
     }},
    {{"tblduplicli", "TBLQUITADOS", "tblduplicli1", "tblquitados1", "QLANCPAG"},
     [](const TRegistro& R) -> TNomeRegistro {
         return {"A PARCELA " + R.Texto("Documento"), true, "parcela"};
     }},
    // A CT-e or a manifest begun anew takes its number, issuer and links from "Incluir CTE" or "Novo MDFE".
    {{"tblnota"},
     [](const TRegistro& R) -> TNomeRegistro {
         return {"O CTE " + R.Texto("NotaFiscal"), false, ""};
     }},
    {{"qnotassai"},
     [](const TRegistro& R) -> TNomeRegistro {
         return {"A NF " + R.Texto("NotaFiscal"), true, "nota fiscal"};
     }},
    {{"tblitensnota", "tblqitensnotassai", "tbllistaitensnota", "tblitensnotasintegra"},
     [](const TRegistro& R) -> TNomeRegistro {
         return {"O ITEM " + R.Texto("ITEM"), false, "item"};
     }},
    {{"tblmdfe"},
     [](const TRegistro& R) -> TNomeRegistro {
         return {"O MDF-E " + R.Texto("nummdfe"), false, ""};
     }},
};

}  // namespace

void NomearRegistros(Tfrmmodule& Modulo) {
    for (const TNomesDataSets& n : Nomes)
        for (const char* nome : n.DataSets) Modulo.DataSet(nome).NomearRegistros(n.Nomear);
}
