// Worksheets: a sheet per puzzle (title, grid, word list, footer), then,
// when asked, an answer key per puzzle, one, two or four to a page, all
// pages numbered, as one PDF or as a picture a page (SVG or PNG).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "paper/paper.h"

namespace vonk::paper {

// Where a word lies in the grid: its first letter (rows and columns count
// from 0), the step from one letter to the next (each -1, 0 or 1) and the
// number of letters.
struct Placement {
  int row = 0;
  int column = 0;
  int rowStep = 0;
  int columnStep = 1;
  int length = 0;
};

struct Worksheet {
  std::string title;  // UTF-8, as every text here
  // The grid, row by row, one character (UTF-8) a cell. A blank (or NUL) is no
  // cell: a grid with such holes is a shape, and only its open cells are
  // drawn, each in a light outline; a grid without them is a box.
  std::vector<std::string> rows;
  // The words as the list shows them (plain, scrambled, letters or blanks).
  std::vector<std::string> words;
  // The placed words, for the answer key.
  std::vector<Placement> placements;
  // The words of the list that are not in the grid (they did not fit),
  // named in a note on the answer key.
  std::vector<std::string> notInGrid;
  // A message the free cells spell, named on the answer key.
  std::string message;
  std::string footer;  // a small line at the foot: seed, directions

  // The sheet's place in its set, from 1 ("Puzzle 7"); 0 leaves it out.
  int number = 0;
  std::string seed;          // named in the key's heading ("" none)
  std::string instructions;  // what pupils are to do ("" no such line)
  bool nameLine = false;     // a line for the pupil's name and the date
  bool scrambled = false;    // the list's words are scrambled: a note says so
  // The mark that stands for a letter in the list's words ('\0' none):
  // the marks are set apart, so that they can be counted.
  char mark = '\0';
  // The points of the word list; the grid's letters grow with it, as far
  // as the page lets the grid grow.
  double listSize = kListSize;
  static constexpr double kListSize = 11;
};

// How many sheets, and how many answer keys, share a page: 1, 2 (side by
// side on the page turned sideways) or 4 (two by two); any other number is 1,
// except sheets 0: no worksheets, only the answer keys.
struct SheetsPerPage {
  int sheets = 1;
  int keys = 1;
};

// All worksheets, then (with keys) the answer key of each in the same
// order, as many to a page as asked; the pages are numbered as printed.
// The PDF is tagged: each sheet a section of headings, the grid's rows as
// paragraphs of their letters in order and the word list as a list; its
// title is the first sheet's and its language English. Throws
// std::runtime_error when cairo cannot make the document.
std::string worksheetsPdf(const std::vector<Worksheet>& sheets, const PaperSize& paper, bool keys,
                          SheetsPerPage perPage = {});

// The pages of worksheetsPdf as pictures, one a page: SVG (the page's size
// in points) or PNG (white, at dpi dots per inch: the page's points times
// dpi / 72, rounded, each way).
enum class PictureKind { Svg, Png };
struct PictureFormat {
  PictureKind kind = PictureKind::Png;
  int dpi = kDefaultDpi;
  static constexpr int kDefaultDpi = 150;
  static constexpr int kLeastDpi = 30;
  static constexpr int kMostDpi = 600;
};
// Receives each picture as soon as it is made, in page order: whether the
// page holds answer keys, the page's number among the pages of its kind
// (from 1) and the file's bytes. What it throws ends the writing.
using PictureSink = std::function<void(bool keyPage, int page, std::string bytes)>;
// Throws std::runtime_error when cairo cannot make a picture, or when dpi
// is outside kLeastDpi to kMostDpi.
void worksheetPictures(const std::vector<Worksheet>& sheets, const PaperSize& paper, bool keys, SheetsPerPage perPage,
                       const PictureFormat& format, const PictureSink& sink);

}  // namespace vonk::paper
