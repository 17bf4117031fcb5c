// Rows of the air, water and rail sections of the MDF-e INI format.

#include "fiscal/mdfe/pmdfeMDFeIniCampos.h"

namespace mdfe::ini {

// Builds the INI tables of the air, water and rail modes. Plain rows cover the single section of a
// mode, while the functions returning sublists pair a collection member with the description of
// its numbered sections. Such a description holds the section prefix, the key whose absence ends
// the list, and the rows of one item. The same table serves both directions, so changing a key,
// prefix or digit count changes the files written and the files understood together.
TCampos<Taereo> CamposAereo() {
    using A = Taereo;
    return {Texto("nac", &A::nac),         Texto("matr", &A::matr),       Texto("nVoo", &A::nVoo),
            Texto("cAerEmb", &A::cAerEmb), Texto("cAerDes", &A::cAerDes), Data("dVoo", &A::dVoo)};
}

TCampos<Taquav> CamposAquav() {
    using A = Taquav;
    // The key nViag differs from its member nViagem; the key is what the INI files hold, so
    // renaming the member must not touch it.
    return {Texto("CNPJAgeNav", &A::CNPJAgeNav),
            Texto("irin", &A::irin),
            Texto("tpEmb", &A::tpEmb),
            Texto("cEmbar", &A::cEmbar),
            Texto("xEmbar", &A::xEmbar),
            Texto("nViag", &A::nViagem),
            Texto("cPrtEmb", &A::cPrtEmb),
            Texto("cPrtDest", &A::cPrtDest),
            Texto("prtTrans", &A::prtTrans),
            Codigo("tpNav", &A::tpNav, TPar<TTipoNavegacao>{TipoNavegacaoToStr, StrToTipoNavegacao}, "0")};
}

TSubListas<Taquav> ListasAquav() {
    using A = Taquav;
    using TC = TinfTermCarregCollectionItem;
    using TD = TinfTermDescarregCollectionItem;
    using E = TinfEmbCombCollectionItem;
    using UC = TinfUnidCargaVaziaCollectionItem;
    using UT = TinfUnidTranspVaziaCollectionItem;
    // Digitos sets the width of the number in a section name: 1 for the two terminal lists and 2
    // for infEmbComb, while the two lists of empty units keep the default. A different width would
    // look for other section names and find no items in existing files.
    return {
        Filha(&A::infTermCarreg,
              {.Prefixo = "infTermCarreg",
               .ChaveParada = "cTermCarreg",
               .Campos = {Texto("cTermCarreg", &TC::cTermCarreg), Texto("xTermCarreg", &TC::xTermCarreg)},
               .Digitos = 1}),
        Filha(&A::infTermDescarreg,
              {.Prefixo = "infTermDescarreg",
               .ChaveParada = "cTermDescarreg",
               .Campos = {Texto("cTermDescarreg", &TD::cTermDescarreg), Texto("xTermDescarreg", &TD::xTermDescarreg)},
               .Digitos = 1}),
        Filha(&A::infEmbComb, {.Prefixo = "infEmbComb",
                               .ChaveParada = "cEmbComb",
                               .Campos = {Texto("cEmbComb", &E::cEmbComb), Texto("xBalsa", &E::xBalsa)},
                               .Digitos = 2}),
        Filha(&A::infUnidCargaVazia, {.Prefixo = "infUnidCargaVazia",
                                      .ChaveParada = "idUnidCargaVazia",
                                      .Campos = {Texto("idUnidCargaVazia", &UC::idUnidCargaVazia),
                                                 Codigo("tpUnidCargaVazia", &UC::tpUnidCargaVazia,
                                                        TPar<TpcnUnidCarga>{UnidCargaToStr, StrToUnidCarga}, "1")}}),
        Filha(&A::infUnidTranspVazia,
              {.Prefixo = "infUnidTranspVazia",
               .ChaveParada = "idUnidTranspVazia",
               .Campos = {Texto("idUnidTranspVazia", &UT::idUnidTranspVazia),
                          Codigo("tpUnidTranspVazia", &UT::tpUnidTranspVazia,
                                 TPar<TpcnUnidTransp>{UnidTranspToStr, StrToUnidTransp}, "1")}})};
}

TCampos<Tferrov> CamposFerrov() {
    using F = Tferrov;
    // dhTrem goes through the same Data row as a plain date such as dVoo.
    return {Texto("xPref", &F::xPref), Data("dhTrem", &F::dhTrem), Texto("xOri", &F::xOri), Texto("xDest", &F::xDest),
            Inteiro("qVag", &F::qVag)};
}

TSubListas<Tferrov> ListasFerrov() {
    using V = TvagCollectionItem;
    // The stop key is serie, not nVag or nSeq, so a wagon section with its number filled but no
    // serie ends the list, and later wagons are not read.
    return {Filha(&Tferrov::vag,
                  {.Prefixo = "vag",
                   .ChaveParada = "serie",
                   .Campos = {Texto("serie", &V::serie), Inteiro("nVag", &V::nVag), Inteiro("nSeq", &V::nSeq),
                              Decimal("TU", &V::TU), Decimal("pesoBC", &V::pesoBC), Decimal("pesoR", &V::pesoR),
                              Texto("tpVag", &V::tpVag)}})};
}

}  // namespace mdfe::ini
