/*
 * Hashes every byte of the tables libdvdread built for an information file into one running sum,
 * following the counts and pointers the handle records. walk_ifo goes through the manager tables
 * from vmgi_mat, then the title set tables from vtsi_mat. It skips any table whose pointer is
 * null. Walker::bytes does all the reading, and pgc, pgcit and menus nest inside one another:
 * menus reads each language unit's pgcit, and pgcit reads each program chain.
 */
#include "dvd/ifo_walk.h"

#include <cstring>

namespace dvd {
namespace {

class Walker {
 public:
  // Running hash, sum * 31 + byte; unsigned arithmetic wraps modulo 2^64 instead of overflowing.
  uint64_t sum = 0;

  // Reads count objects of T as raw bytes, so three 4-byte entries hash 12 bytes; a null pointer
  // reads nothing whatever count says.
  template <typename T>
  void bytes(const T* items, uint64_t count) {
    if (!items) return;
    const auto* p = reinterpret_cast<const unsigned char*>(items);
    for (uint64_t i = 0; i < count * sizeof(T); ++i) sum = sum * 31 + p[i];
  }

  void pgc(const pgc_t* chain) {
    if (!chain) return;
    bytes(chain, 1);
    // The command table is optional; without it only the chain itself and its maps are read.
    if (const pgc_command_tbl_t* commands = chain->command_tbl) {
      bytes(commands, 1);
      bytes(commands->pre_cmds, commands->nr_of_pre);
      bytes(commands->post_cmds, commands->nr_of_post);
      bytes(commands->cell_cmds, commands->nr_of_cell);
    }
    bytes(chain->program_map, chain->nr_of_programs);
    bytes(chain->cell_playback, chain->nr_of_cells);
    // Positions are counted by nr_of_cells, the same count as the playback entries.
    bytes(chain->cell_position, chain->nr_of_cells);
  }

  void pgcit(const pgcit_t* table) {
    if (!table) return;
    bytes(table, 1);
    // The table header is hashed even when its search-pointer array is missing.
    if (!table->pgci_srp) return;
    for (int i = 0; i < table->nr_of_pgci_srp; ++i) {
      bytes(&table->pgci_srp[i], 1);
      pgc(table->pgci_srp[i].pgc);
    }
  }

  void menus(const pgci_ut_t* units) {
    if (!units) return;
    bytes(units, 1);
    if (!units->lu) return;
    for (int i = 0; i < units->nr_of_lus; ++i) {
      bytes(&units->lu[i], 1);
      pgcit(units->lu[i].pgcit);
    }
  }

  // libdvdread sizes both address tables from their last byte, not from their counts.
  void cell_addresses(const c_adt_t* table) {
    if (!table) return;
    bytes(table, 1);
    // With last_byte + 1 below C_ADT_SIZE there are no entries; widening to 64 bits keeps
    // last_byte + 1 from wrapping, and the division drops a partial trailing entry.
    if (table->last_byte + uint64_t{1} >= C_ADT_SIZE)
      bytes(table->cell_adr_table, (table->last_byte + uint64_t{1} - C_ADT_SIZE) / sizeof(cell_adr_t));
  }

  void vobu_map(const vobu_admap_t* map) {
    if (!map) return;
    bytes(map, 1);
    if (map->last_byte + uint64_t{1} >= VOBU_ADMAP_SIZE)
      bytes(map->vobu_start_sectors, (map->last_byte + uint64_t{1} - VOBU_ADMAP_SIZE) / 4);
  }
};

}  // namespace

uint64_t walk_ifo(const ifo_handle_t& ifo) {
  Walker w;
  w.bytes(ifo.vmgi_mat, 1);
  w.pgc(ifo.first_play_pgc);
  if (const tt_srpt_t* titles = ifo.tt_srpt) {
    w.bytes(titles, 1);
    w.bytes(titles->title, titles->nr_of_srpts);
  }
  // Without the countries array the parental table's header is skipped too, not only its entries.
  if (const ptl_mait_t* parental = ifo.ptl_mait; parental && parental->countries) {
    w.bytes(parental, 1);
    for (int i = 0; i < parental->nr_of_countries; ++i) {
      w.bytes(&parental->countries[i], 1);
      // Each country holds nr_of_vtss + 1 entries; the addition is done in 64 bits.
      w.bytes(parental->countries[i].pf_ptl_mai, parental->nr_of_vtss + uint64_t{1});
    }
  }
  if (const vts_atrt_t* attributes = ifo.vts_atrt) {
    w.bytes(attributes, 1);
    w.bytes(attributes->vts, attributes->nr_of_vtss);
    w.bytes(attributes->vts_atrt_offsets, attributes->nr_of_vtss);
  }
  w.bytes(ifo.txtdt_mgi, 1);
  w.menus(ifo.pgci_ut);
  w.cell_addresses(ifo.menu_c_adt);
  w.vobu_map(ifo.menu_vobu_admap);

  w.bytes(ifo.vtsi_mat, 1);
  if (const vts_ptt_srpt_t* parts = ifo.vts_ptt_srpt; parts && parts->title) {
    w.bytes(parts, 1);
    w.bytes(parts->ttu_offset, parts->nr_of_srpts);
    for (int i = 0; i < parts->nr_of_srpts; ++i) {
      w.bytes(&parts->title[i], 1);
      w.bytes(parts->title[i].ptt, parts->title[i].nr_of_ptts);
    }
  }
  w.pgcit(ifo.vts_pgcit);
  if (const vts_tmapt_t* maps = ifo.vts_tmapt; maps && maps->tmap) {
    w.bytes(maps, 1);
    w.bytes(maps->tmap_offset, maps->nr_of_tmaps);
    for (int i = 0; i < maps->nr_of_tmaps; ++i) {
      w.bytes(&maps->tmap[i], 1);
      w.bytes(maps->tmap[i].map_ent, maps->tmap[i].nr_of_entries);
    }
  }
  w.cell_addresses(ifo.vts_c_adt);
  w.vobu_map(ifo.vts_vobu_admap);
  return w.sum;
}

}  // namespace dvd
